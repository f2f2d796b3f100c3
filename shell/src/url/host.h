#pragma once

// The host parser of the URL Standard for special URLs: IPv6 in brackets,
// IPv4 in any of its number forms, or a domain turned to its ASCII form.

#include <optional>
#include <string>
#include <string_view>

namespace vitrova::url {

// The host serialised ("example.com", "192.168.0.1", "[::1]"); nothing when
// the input is not a valid host.
[[nodiscard]] std::optional<std::string> parse_host(std::string_view input);

}  // namespace vitrova::url
