#include "commands/text-encoding.h"

#include <cstdint>

namespace vitrova::commands {

namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";

// How long the well-formed sequence starting with lead is, and the range its
// second byte must lie in (Unicode Standard, table 3-7); 0 for a byte that
// cannot start one.
struct LeadRule {
    std::size_t length;
    unsigned char second_low;
    unsigned char second_high;
};

[[nodiscard]] LeadRule rule_for(unsigned char lead) noexcept {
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

}  // namespace

std::string decode_utf8_lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        const LeadRule rule = rule_for(lead);
        if (rule.length == 0) {
            out += k_replacement;
            ++i;
            continue;
        }
        // Take the longest prefix that can still be completed; a sequence
        // cut short is one maximal subpart and so one replacement.
        std::size_t taken = 1;
        while (taken < rule.length && i + taken < bytes.size()) {
            const auto next = static_cast<unsigned char>(bytes[i + taken]);
            const unsigned char low = taken == 1 ? rule.second_low : 0x80;
            const unsigned char high = taken == 1 ? rule.second_high : 0xBF;
            if (next < low || next > high) {
                break;
            }
            ++taken;
        }
        if (taken == rule.length) {
            out.append(bytes.substr(i, taken));
        } else {
            out += k_replacement;
        }
        i += taken;
    }
    return out;
}

std::string encode_base64(std::string_view bytes) {
    static constexpr std::string_view k_alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16U) |
                                    (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8U) |
                                    std::uint32_t{static_cast<unsigned char>(bytes[i + 2])};
        out.push_back(k_alphabet[(group >> 18U) & 0x3FU]);
        out.push_back(k_alphabet[(group >> 12U) & 0x3FU]);
        out.push_back(k_alphabet[(group >> 6U) & 0x3FU]);
        out.push_back(k_alphabet[group & 0x3FU]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        std::uint32_t group = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16U;
        if (rest == 2) {
            group |= std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8U;
        }
        out.push_back(k_alphabet[(group >> 18U) & 0x3FU]);
        out.push_back(k_alphabet[(group >> 12U) & 0x3FU]);
        out.push_back(rest == 2 ? k_alphabet[(group >> 6U) & 0x3FU] : '=');
        out.push_back('=');
    }
    return out;
}

}  // namespace vitrova::commands
