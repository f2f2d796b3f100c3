// The URL parser on any input, alone and against a base (the bytes before the first NUL):
// - every address it parses serialises to printable ASCII, and parsing that serialisation gives the
//   same address;
// - an address the listing check accepts is read by libcurl's own parser, which makes the request,
//   with the same scheme, host and port.

#include "url/url.h"

#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <string>

#include "commands/listing-address.h"
#include "property.h"

namespace {

using vitrova::fuzz::require;
using vitrova::url::Url;

const vitrova::commands::ListingHosts k_hosts{"doruvan-emlak.example", "www.doruvan-emlak.example",
                                              "ilan-saglayici.example"};

// Compares every component the parser fills, not just the serialisations, so a reparse that lands
// on different parts is caught.
bool same(const Url& a, const Url& b) {
    return a.scheme == b.scheme && a.username == b.username && a.password == b.password && a.host == b.host &&
           a.port == b.port && a.path == b.path && a.query == b.query && a.fragment == b.fragment;
}

// The serialisation may hold only the characters from '!' to '~', so no space, control byte or
// non-ASCII byte, and it must parse again without a base to the same components.
void check_serialisation(const Url& url) {
    const std::string href = url.href();
    for (const char c : href) {
        require(c > ' ' && c <= '~', "a serialised address is printable ASCII", href);
    }
    const vitrova::url::ParseOutcome again = vitrova::url::parse_url(href);
    require(again.url.has_value(), "a serialised address parses", href);
    require(same(*again.url, url), "parsing a serialised address gives the same address",
            href + " became " + again.url->href());
}

struct CurlUrlFree {
    void operator()(CURLU* handle) const noexcept { curl_url_cleanup(handle); }
};
struct CurlTextFree {
    void operator()(char* text) const noexcept { curl_free(text); }
};

// CURLU_DEFAULT_PORT makes libcurl answer with the scheme's default port when the address names
// none, so the port part is always there to compare.
std::string curl_part(CURLU* handle, CURLUPart part, const std::string& href) {
    char* raw = nullptr;
    const CURLUcode code = curl_url_get(handle, part, &raw, CURLU_DEFAULT_PORT);
    const std::unique_ptr<char, CurlTextFree> text(raw);
    require(code == CURLUE_OK && text, "libcurl reads every part of an allowed address", href);
    return text.get();
}

// Lowers ASCII letters only; just libcurl's host is lowered, so the parser's host must already be
// lower case to match.
std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// As the fetch hands it over: without user name, password and fragment.
void check_curl_agrees(const Url& url) {
    Url request = url;
    request.username.clear();
    request.password.clear();
    request.fragment.reset();
    // Both the full address and the request form must read the same in libcurl.
    for (const std::string& href : {url.href(), request.href()}) {
        const std::unique_ptr<CURLU, CurlUrlFree> handle(curl_url());
        require(handle != nullptr, "libcurl makes a URL handle");
        require(curl_url_set(handle.get(), CURLUPART_URL, href.c_str(), 0) == CURLUE_OK,
                "libcurl parses an allowed address", href);
        const std::uint16_t default_port = url.scheme == "https" ? 443 : 80;
        require(curl_part(handle.get(), CURLUPART_SCHEME, href) == url.scheme,
                "libcurl reads the same scheme", href);
        require(lower(curl_part(handle.get(), CURLUPART_HOST, href)) == url.host,
                "libcurl reads the same host", href + " as " + curl_part(handle.get(), CURLUPART_HOST, href));
        require(
            curl_part(handle.get(), CURLUPART_PORT, href) == std::to_string(url.port.value_or(default_port)),
            "libcurl reads the same port", href);
    }
}

// An input the parser refuses is not checked further; only inputs parsed without a base are
// compared with libcurl.
void check(std::string_view input, const Url* base) {
    const vitrova::url::ParseOutcome parsed = vitrova::url::parse_url(input, base);
    if (!parsed.url) {
        return;
    }
    check_serialisation(*parsed.url);
    if (base == nullptr && !vitrova::commands::check_listing_url(input, k_hosts)) {
        check_curl_agrees(*parsed.url);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view input = vitrova::fuzz::as_text(data, size);
    check(input, nullptr);
    const std::size_t nul = input.find('\0');
    if (nul != std::string_view::npos) {
        const vitrova::url::ParseOutcome base = vitrova::url::parse_url(input.substr(0, nul));
        if (base.url) {
            check(input.substr(nul + 1), &*base.url);
        }
    }
    return 0;
}
