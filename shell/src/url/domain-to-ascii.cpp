#include "url/domain-to-ascii.h"

#include <idn2.h>

#include <algorithm>
#include <iterator>

#include "core/unique-handle.h"

namespace vitrova::url {

namespace {

void free_idn2(char* text) noexcept {
    idn2_free(text);
}
using Idn2Text = core::UniqueHandle<char, free_idn2>;

[[nodiscard]] char ascii_lower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// An ASCII domain is only lower-cased: its labels, "xn--" ones included, are
// taken as they are written.
[[nodiscard]] bool needs_uts46(std::string_view domain) noexcept {
    return std::any_of(domain.begin(), domain.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

[[nodiscard]] bool is_forbidden_domain_code_point(unsigned char c) noexcept {
    if (c <= 0x20 || c == 0x7F) {
        return true;
    }
    static constexpr std::string_view k_forbidden = "#%/:<>?@[\\]^|";
    return k_forbidden.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> domain_to_ascii(std::string_view domain) {
    std::string result;
    if (!needs_uts46(domain)) {
        result.reserve(domain.size());
        std::transform(domain.begin(), domain.end(), std::back_inserter(result), ascii_lower);
    } else {
        // libidn2 needs a terminated text; an embedded NUL is a forbidden code point anyway.
        if (domain.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        const std::string terminated(domain);
        Idn2Text ascii;
        if (idn2_to_ascii_8z(terminated.c_str(), ascii.out(), IDN2_NONTRANSITIONAL) != IDN2_OK) {
            return std::nullopt;
        }
        result = ascii.get();
    }
    if (result.empty()) {
        return std::nullopt;
    }
    if (std::any_of(result.begin(), result.end(),
                    [](char c) { return is_forbidden_domain_code_point(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    return result;
}

}  // namespace vitrova::url
