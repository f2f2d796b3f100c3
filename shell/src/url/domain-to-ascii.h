#pragma once

// "domain to ASCII" of the URL Standard (not strict): UTS #46 processing by
// libidn2, then the standard's own checks.

#include <optional>
#include <string>
#include <string_view>

namespace vitrova::url {

// domain is the percent-decoded host text (UTF-8); nothing on failure.
[[nodiscard]] std::optional<std::string> domain_to_ascii(std::string_view domain);

}  // namespace vitrova::url
