#pragma once

// The address check of the listing fetch commands: only http and https
// addresses whose host is one of the three listing hosts, on the scheme's
// default port.

#include <optional>
#include <string>
#include <string_view>

#include "commands/listing-hosts.h"
#include "core/result.h"
#include "url/url.h"

namespace vitrova::commands {

inline constexpr std::string_view k_scheme_refused = "Sadece http/https adresleri desteklenir.";
inline constexpr std::string_view k_invalid_url = "Gecersiz URL.";
inline constexpr std::string_view k_host_refused = "Bu adresten ilan aktarmaya izin verilmiyor.";

// Nothing when the address may be fetched, otherwise the whole error text.
[[nodiscard]] std::optional<std::string> check_listing_url(std::string_view address,
                                                           const ListingHosts& hosts,
                                                           const TestPorts& test_ports = {});

// The check's last two steps, for an address already known to start with a
// scheme (the argument after the scheme test, or a redirect target resolved
// against the page that sent it): the parsed URL, or the error text.
[[nodiscard]] core::Result<url::Url> allowed_listing_url(std::string_view address, const ListingHosts& hosts,
                                                         const url::Url* base = nullptr,
                                                         const TestPorts& test_ports = {});

}  // namespace vitrova::commands
