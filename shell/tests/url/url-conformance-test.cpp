// The parser against the URL Standard's shared conformance data: every case
// whose input is resolved as an http or https address.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "url/url.h"

namespace vitrova::url {
namespace {

nlohmann::json load(const std::string& name) {
    std::ifstream file(std::string(VITROVA_WPT_URL_DIR) + "/" + name);
    if (!file) {
        throw std::runtime_error("missing conformance data " + name + " in " VITROVA_WPT_URL_DIR);
    }
    return nlohmann::json::parse(file);
}

// The scheme the input names, as the parser would read it, or nothing for a
// relative input.
std::optional<std::string> scheme_of(std::string_view input) {
    while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) {
        input.remove_prefix(1);
    }
    std::string scheme;
    for (const char c : input) {
        if (c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        if (c == ':') {
            return scheme.empty() ? std::nullopt : std::optional(scheme);
        }
        const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!alpha && !(other && !scheme.empty())) {
            return std::nullopt;
        }
        scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return std::nullopt;
}

// Non-ASCII hosts where libidn2 and the URL Standard part: within a label
// that is not plain ASCII, libidn2 keeps the IDNA2008 rules (no hyphen in the
// third and fourth place or at the ends, at most 63 bytes, symbols such as
// U+2665 refused), and it maps by an older Unicode version (U+180E, U+1E9E,
// U+2183, U+2F868). None of them reaches the listing hosts, which are plain
// ASCII names.
constexpr std::array<std::string_view, 13> k_idna2008_divergences{
    "-\u2020",
    "a\u2020--",
    "look\u180Eout.net",
    "look\u206Bout.net",
    "www.lookout\u2027net",
    "\u04C0.com",
    "\u1E9E.com",
    "\u1E9E.foo.com",
    "\u2183.com",
    "\u2665.net",
    "\U0002F868.com",
    "https://%e2%98%83",
    "x01234567890123456789012345678901234567890123456789012345678901\u2020",
};

bool diverges_by_idna2008(std::string_view input) {
    return std::find(k_idna2008_divergences.begin(), k_idna2008_divergences.end(), input) !=
           k_idna2008_divergences.end();
}

bool is_http(const std::optional<std::string>& scheme) {
    return scheme == "http" || scheme == "https";
}

std::string hostname_of(const Url& url) {
    return url.host;
}

std::string host_of(const Url& url) {
    return url.port ? url.host + ":" + std::to_string(*url.port) : url.host;
}

TEST(UrlConformance, EveryHttpCaseOfTheUrlTestData) {
    const nlohmann::json cases = load("urltestdata.json");
    int checked = 0;
    for (const nlohmann::json& test : cases) {
        if (!test.is_object()) {
            continue;  // a comment
        }
        const std::string input = test.at("input").get<std::string>();
        std::optional<Url> base;
        if (!test.at("base").is_null()) {
            ParseOutcome parsed_base = parse_url(test.at("base").get<std::string>());
            if (!parsed_base.url) {
                continue;  // a base of another scheme
            }
            base = std::move(parsed_base.url);
        }
        const std::optional<std::string> scheme = scheme_of(input);
        if (scheme && !is_http(scheme)) {
            continue;  // the input names another scheme, so the result is not http or https
        }
        if (diverges_by_idna2008(input)) {
            continue;
        }
        SCOPED_TRACE("input <" + input + "> base <" + (base ? base->href() : "none") + ">");
        const ParseOutcome outcome = parse_url(input, base ? &*base : nullptr);
        ++checked;
        if (test.value("failure", false)) {
            EXPECT_FALSE(outcome.url.has_value()) << "parsed as " << outcome.url->href();
            continue;
        }
        if (!outcome.url) {
            ADD_FAILURE() << "failed";
            continue;
        }
        const Url& url = *outcome.url;
        EXPECT_EQ(url.href(), test.at("href").get<std::string>());
        EXPECT_EQ(url.scheme + ":", test.at("protocol").get<std::string>());
        EXPECT_EQ(url.username, test.at("username").get<std::string>());
        EXPECT_EQ(url.password, test.at("password").get<std::string>());
        EXPECT_EQ(host_of(url), test.at("host").get<std::string>());
        EXPECT_EQ(hostname_of(url), test.at("hostname").get<std::string>());
        EXPECT_EQ(url.port ? std::to_string(*url.port) : "", test.at("port").get<std::string>());
        EXPECT_EQ(url.pathname(), test.at("pathname").get<std::string>());
        EXPECT_EQ(url.query && !url.query->empty() ? "?" + *url.query : "",
                  test.at("search").get<std::string>());
        EXPECT_EQ(url.fragment && !url.fragment->empty() ? "#" + *url.fragment : "",
                  test.at("hash").get<std::string>());
    }
    EXPECT_GT(checked, 300);  // the data was found and read, not skipped wholesale
}

TEST(UrlConformance, EveryHostOfTheToAsciiData) {
    const nlohmann::json cases = load("toascii.json");
    for (const nlohmann::json& test : cases) {
        if (!test.is_object()) {
            continue;
        }
        const std::string input = test.at("input").get<std::string>();
        if (diverges_by_idna2008(input)) {
            continue;
        }
        SCOPED_TRACE("host <" + input + ">");
        for (const std::string_view scheme : {"http://", "https://"}) {
            const ParseOutcome outcome = parse_url(std::string(scheme) + input + "/x");
            if (test.at("output").is_null()) {
                EXPECT_FALSE(outcome.url.has_value()) << "parsed as " << outcome.url->href();
            } else {
                if (!outcome.url) {
                    ADD_FAILURE() << "failed";
                    continue;
                }
                EXPECT_EQ(outcome.url->host, test.at("output").get<std::string>());
                EXPECT_EQ(outcome.url->pathname(), "/x");
            }
        }
    }
}

TEST(UrlParser, OtherSchemesAreToldApartFromInvalidAddresses) {
    EXPECT_EQ(parse_url("ftp://example.com/").failure, ParseFailure::unsupported_scheme);
    EXPECT_EQ(parse_url("mailto:someone@example.com").failure, ParseFailure::unsupported_scheme);
    EXPECT_FALSE(parse_url("http://").url.has_value());
    EXPECT_EQ(parse_url("http://").failure, ParseFailure::invalid);
    EXPECT_EQ(parse_url("no scheme at all").failure, ParseFailure::invalid);
}

}  // namespace
}  // namespace vitrova::url
