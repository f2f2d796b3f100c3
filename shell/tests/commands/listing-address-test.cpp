#include "commands/listing-address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vitrova::commands {
namespace {

const ListingHosts k_hosts{"doruvan-emlak.example", "www.doruvan-emlak.example", "ilan-saglayici.example"};

struct Case {
    std::string address;
    std::optional<std::string_view> error;  // nothing: the address may be fetched
};

TEST(ListingAddressCheck, AllowsOnlyTheListingHostsOverHttpAndHttps) {
    const std::vector<Case> cases{
        {"https://doruvan-emlak.example/ilan/42", std::nullopt},
        {"http://www.doruvan-emlak.example/", std::nullopt},
        {"https://ilan-saglayici.example/feed.xml?page=2#top", std::nullopt},
        // The parser's own reading of the host counts: case, port, user name,
        // percent-encoding, blanks inside the address, backslashes.
        {"https://DORUVAN-Emlak.Example:443/", std::nullopt},
        {"http://doruvan-emlak.example:80/ilan", std::nullopt},
        // Only the scheme's default port.
        {"https://doruvan-emlak.example:8443/", k_host_refused},
        {"http://doruvan-emlak.example:6379/", k_host_refused},
        {"https://doruvan-emlak.example:80/", k_host_refused},
        {"http://www.doruvan-emlak.example:443/", k_host_refused},
        {"https://ali:gizli@www.doruvan-emlak.example/", std::nullopt},
        {"https://doruvan%2Demlak.example/", std::nullopt},
        {"https://doruvan-\temlak.example/", std::nullopt},
        {"http:\\\\doruvan-emlak.example\\ilan", k_scheme_refused},
        {"http://doruvan-emlak.example\\ilan", std::nullopt},
        // The scheme test is byte for byte on the text as given.
        {"HTTPS://doruvan-emlak.example/", k_scheme_refused},
        {" https://doruvan-emlak.example/", k_scheme_refused},
        {"https:doruvan-emlak.example", k_scheme_refused},
        {"ftp://doruvan-emlak.example/", k_scheme_refused},
        {"mailto:satis@doruvan-emlak.example", k_scheme_refused},
        {"", k_scheme_refused},
        {"http://", k_invalid_url},
        {"https://", k_invalid_url},
        {"https://doruvan-emlak.example:65536/", k_invalid_url},
        {"https://doruvan emlak.example/", k_invalid_url},
        {"https://[::1/", k_invalid_url},
        // Near misses of the host.
        {"https://doruvan-emlak.example./", k_host_refused},
        {"https://doruvan-emlak.example.evil.example/", k_host_refused},
        {"https://doruvan-emlak.example@evil.example/", k_host_refused},
        {"https://ilan.doruvan-emlak.example/", k_host_refused},
        {"http://127.0.0.1/", k_host_refused},
        {"http://[::1]/", k_host_refused},
        {"https://d\xC3\xB6ruvan-emlak.example/", k_host_refused},
    };
    for (const Case& test : cases) {
        const std::optional<std::string> error = check_listing_url(test.address, k_hosts);
        if (test.error) {
            EXPECT_EQ(error, std::string(*test.error)) << test.address;
        } else {
            EXPECT_EQ(error, std::nullopt) << test.address;
        }
    }
}

TEST(ListingAddressCheck, ATestBuildsLoopbackPortIsAllowedForItsSchemeOnly) {
    const TestPorts ports{.http = 8080, .https = 8443};
    EXPECT_EQ(check_listing_url("http://doruvan-emlak.example:8080/", k_hosts, ports), std::nullopt);
    EXPECT_EQ(check_listing_url("https://doruvan-emlak.example:8443/", k_hosts, ports), std::nullopt);
    EXPECT_EQ(check_listing_url("https://doruvan-emlak.example/", k_hosts, ports), std::nullopt);
    EXPECT_EQ(check_listing_url("https://doruvan-emlak.example:8080/", k_hosts, ports), k_host_refused);
    EXPECT_EQ(check_listing_url("http://doruvan-emlak.example:8443/", k_hosts, ports), k_host_refused);
    EXPECT_EQ(check_listing_url("http://doruvan-emlak.example:8081/", k_hosts, ports), k_host_refused);
}

TEST(ListingAddressCheck, RedirectTargetsResolveAgainstThePageThatSentThem) {
    const core::Result<url::Url> page =
        allowed_listing_url("https://ali:gizli@doruvan-emlak.example/a/b", k_hosts);
    ASSERT_TRUE(page.ok());
    const core::Result<url::Url> relative = allowed_listing_url("../c?d", k_hosts, &page.value());
    ASSERT_TRUE(relative.ok());
    EXPECT_EQ(relative.value().href(), "https://ali:gizli@doruvan-emlak.example/c?d");
    EXPECT_EQ(allowed_listing_url("//evil.example/", k_hosts, &page.value()).error().message, k_host_refused);
    EXPECT_EQ(allowed_listing_url("ftp://doruvan-emlak.example/", k_hosts, &page.value()).error().message,
              k_scheme_refused);
}

}  // namespace
}  // namespace vitrova::commands
