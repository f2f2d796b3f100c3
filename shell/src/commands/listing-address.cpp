#include "commands/listing-address.h"

#include <algorithm>

#include "core/ascii.h"

namespace vitrova::commands {

namespace {

// The parser leaves out a port that is the scheme's default, so any port left is another one.
bool on_allowed_port(const url::Url& address, const TestPorts& test_ports) {
    if (!address.port) {
        return true;
    }
    const std::optional<std::uint16_t>& test_port =
        address.scheme == "https" ? test_ports.https : test_ports.http;
    return test_port && *test_port == *address.port;
}

}  // namespace

core::Result<url::Url> allowed_listing_url(std::string_view address, const ListingHosts& hosts,
                                           const url::Url* base, const TestPorts& test_ports) {
    url::ParseOutcome parsed = url::parse_url(address, base);
    if (!parsed.url) {
        return core::make_error(
            core::ErrorCode::invalid_argument,
            std::string(parsed.failure == url::ParseFailure::unsupported_scheme ? k_scheme_refused
                                                                                : k_invalid_url));
    }
    const std::string& host = parsed.url->host;
    if (std::none_of(hosts.begin(), hosts.end(), [&](const std::string& allowed) {
            return core::equal_ignoring_ascii_case(host, allowed);
        })) {
        return core::make_error(core::ErrorCode::not_allowed, std::string(k_host_refused));
    }
    if (!on_allowed_port(*parsed.url, test_ports)) {
        return core::make_error(core::ErrorCode::not_allowed, std::string(k_host_refused));
    }
    return std::move(*parsed.url);
}

std::optional<std::string> check_listing_url(std::string_view address, const ListingHosts& hosts,
                                             const TestPorts& test_ports) {
    // Byte for byte and case-sensitive, before any parsing: " http://" and
    // "HTTP://" are refused here although the parser would take them.
    if (!address.starts_with("https://") && !address.starts_with("http://")) {
        return std::string(k_scheme_refused);
    }
    core::Result<url::Url> allowed = allowed_listing_url(address, hosts, nullptr, test_ports);
    if (!allowed) {
        return allowed.error().message;
    }
    return std::nullopt;
}

}  // namespace vitrova::commands
