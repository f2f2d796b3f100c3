#pragma once

// The hosts whose pages and photographs the importer may fetch: the agency's
// web host, the same with "www.", and its listing provider's host.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace vitrova::commands {

using ListingHosts = std::array<std::string, 3>;

// The three hosts fixed when the executable is built (CMake cache variables
// VITROVA_LISTING_HOST_WEB, VITROVA_LISTING_HOST_WWW, VITROVA_LISTING_HOST_PROVIDER).
[[nodiscard]] ListingHosts built_in_listing_hosts();

// The hosts are reached on their scheme's default port only: an allowed host on another port (a
// database, a mail server beside the web server) is not a listing site. Tests name the port of their
// loopback server for each scheme; the executable names none.
struct TestPorts {
    std::optional<std::uint16_t> http;
    std::optional<std::uint16_t> https;
};

}  // namespace vitrova::commands
