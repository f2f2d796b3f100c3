#pragma once

// The hosts whose pages and photographs the importer may fetch: the agency's
// web host, the same with "www.", and its listing provider's host.

#include <array>
#include <string>

namespace vitrova::commands {

using ListingHosts = std::array<std::string, 3>;

// The three hosts fixed when the executable is built (CMake cache variables
// VITROVA_LISTING_HOST_WEB, VITROVA_LISTING_HOST_WWW, VITROVA_LISTING_HOST_PROVIDER).
[[nodiscard]] ListingHosts built_in_listing_hosts();

}  // namespace vitrova::commands
