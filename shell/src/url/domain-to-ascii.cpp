#include "url/domain-to-ascii.h"

#include <idn2.h>

#include <algorithm>
#include <iterator>

#include "core/ascii.h"
#include "core/unique-handle.h"

namespace vitrova::url {

namespace {

void free_idn2(char* text) noexcept {
    idn2_free(text);
}
using Idn2Text = core::UniqueHandle<char, free_idn2>;

// An ASCII domain is only lower-cased: its labels, "xn--" ones included, are
// taken as they are written.
[[nodiscard]] bool needs_uts46(std::string_view domain) noexcept {
    return std::any_of(domain.begin(), domain.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

[[nodiscard]] std::optional<std::string> idn2_ascii(std::string_view domain) {
    const std::string terminated(domain);
    Idn2Text ascii;
    const int code = idn2_to_ascii_8z(terminated.c_str(), ascii.out(), IDN2_NONTRANSITIONAL);
    if (code != IDN2_OK) {
        return std::nullopt;
    }
    return std::string(ascii.get());
}

// libidn2 refuses what IDNA2008 refuses and the URL Standard allows: hyphens
// in the third and fourth place or at a label's ends, labels over 63 bytes
// and names over 253. Then each dot-separated part is taken on its own, so
// that only a part that is not plain ASCII still goes through libidn2.
[[nodiscard]] bool is_length_or_hyphen_refusal(int code) noexcept {
    return code == IDN2_2HYPHEN || code == IDN2_HYPHEN_STARTEND || code == IDN2_TOO_BIG_LABEL ||
           code == IDN2_TOO_BIG_DOMAIN;
}

[[nodiscard]] std::optional<std::string> idn2_ascii_by_parts(std::string_view domain) {
    std::string out;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = domain.find('.', start);
        const std::string_view part = domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
        const bool plain =
            !needs_uts46(part) && !(part.size() >= 4 && core::ascii_lower(part.substr(0, 4)) == "xn--");
        if (plain) {
            out += core::ascii_lower(part);
        } else {
            std::optional<std::string> ascii = idn2_ascii(part);
            if (!ascii) {
                return std::nullopt;
            }
            out += *ascii;
        }
        if (dot == std::string_view::npos) {
            return out;
        }
        out.push_back('.');
        start = dot + 1;
    }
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
        result = core::ascii_lower(domain);
    } else {
        // libidn2 needs a terminated text; an embedded NUL is a forbidden code point anyway.
        if (domain.find('\0') != std::string_view::npos) {
            return std::nullopt;
        }
        const std::string terminated(domain);
        Idn2Text ascii;
        const int code = idn2_to_ascii_8z(terminated.c_str(), ascii.out(), IDN2_NONTRANSITIONAL);
        std::optional<std::string> converted;
        if (code == IDN2_OK) {
            converted = std::string(ascii.get());
        } else if (is_length_or_hyphen_refusal(code)) {
            converted = idn2_ascii_by_parts(domain);
        }
        if (!converted) {
            return std::nullopt;
        }
        result = std::move(*converted);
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
