#pragma once

// Well-formed UTF-8 as the Unicode Standard defines it (table 3-7): no
// overlong forms, no surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <string_view>

namespace vitrova::core {

// How long the well-formed sequence starting with `lead` is, and the range
// its second byte must lie in (the later ones are 0x80 to 0xBF); length 0 for
// a byte that cannot start a sequence, 1 for ASCII.
struct Utf8Lead {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

[[nodiscard]] constexpr Utf8Lead utf8_lead(unsigned char lead) noexcept {
    if (lead < 0x80) {
        return {1, 0, 0};
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return {2, 0x80, 0xBF};
    }
    if (lead == 0xE0) {
        return {3, 0xA0, 0xBF};
    }
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
        return {3, 0x80, 0xBF};
    }
    if (lead == 0xED) {
        return {3, 0x80, 0x9F};
    }
    if (lead == 0xF0) {
        return {4, 0x90, 0xBF};
    }
    if (lead >= 0xF1 && lead <= 0xF3) {
        return {4, 0x80, 0xBF};
    }
    if (lead == 0xF4) {
        return {4, 0x80, 0x8F};
    }
    return {0, 0, 0};
}

// How many bytes from `at` continue the sequence begun by text[at] as far as
// it is well formed: the whole sequence's length, or less where it breaks
// off (at least 1).
[[nodiscard]] constexpr std::size_t utf8_valid_prefix(std::string_view text, std::size_t at) noexcept {
    const Utf8Lead rule = utf8_lead(static_cast<unsigned char>(text[at]));
    std::size_t taken = 1;
    while (taken < rule.length && at + taken < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + taken]);
        const unsigned char low = taken == 1 ? rule.second_low : 0x80;
        const unsigned char high = taken == 1 ? rule.second_high : 0xBF;
        if (next < low || next > high) {
            break;
        }
        ++taken;
    }
    return taken;
}

[[nodiscard]] constexpr bool is_valid_utf8(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t length = utf8_lead(static_cast<unsigned char>(text[i])).length;
        if (length == 0 || utf8_valid_prefix(text, i) != length) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace vitrova::core
