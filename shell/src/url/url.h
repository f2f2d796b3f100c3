#pragma once

// A parsed http or https address by the WHATWG URL Standard: the record the
// standard's basic URL parser produces for these two special schemes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace vitrova::url {

struct Url {
    std::string scheme;  // "http" or "https"
    std::string username;
    std::string password;
    std::string host;                   // serialised: a domain, dotted IPv4 or "[IPv6]"; never empty
    std::optional<std::uint16_t> port;  // none for the scheme's default port
    std::vector<std::string> path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    [[nodiscard]] std::string href() const;
    [[nodiscard]] std::string pathname() const;
};

enum class ParseFailure : std::uint8_t {
    invalid,             // not a valid URL
    unsupported_scheme,  // a URL of a scheme other than http and https
};

struct ParseOutcome {
    std::optional<Url> url;
    ParseFailure failure{ParseFailure::invalid};  // meaningful only without a url
};

// Parses input (UTF-8) on its own or against base, as the standard's basic
// URL parser does; leading and trailing C0 controls and spaces and every tab
// and newline are ignored.
[[nodiscard]] ParseOutcome parse_url(std::string_view input, const Url* base = nullptr);

}  // namespace vitrova::url
