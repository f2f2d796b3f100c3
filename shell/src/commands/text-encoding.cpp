/*
 * Converts fetched bytes to text. decode_utf8_lossy copies ASCII and well-formed UTF-8 sequences
 * unchanged and puts k_replacement in place of each ill-formed part. encode_base64 packs every
 * three bytes into four characters of the standard alphabet, with '=' padding.
 */
#include "commands/text-encoding.h"

#include <cstdint>

#include "core/utf8.h"

namespace vitrova::commands {

namespace {

constexpr std::string_view k_replacement = "\xEF\xBF\xBD";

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
        // A byte that utf8_lead gives no length for is replaced on its own and skipped.
        const std::size_t length = core::utf8_lead(lead).length;
        if (length == 0) {
            out += k_replacement;
            ++i;
            continue;
        }
        // Take the longest prefix that can still be completed; a sequence
        // cut short is one maximal subpart and so one replacement.
        const std::size_t taken = core::utf8_valid_prefix(bytes, i);
        // Only a prefix as long as the lead byte announces is a complete sequence; a shorter one
        // is replaced once, and all of its taken bytes are skipped.
        if (taken == length) {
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
    // Reserves four characters per started group of three bytes: 5 bytes reserve (5 + 2) / 3 * 4 =
    // 8.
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
    // One or two leftover bytes form a last group with zero bits below them. For example, "Ma"
    // gives 0x4D6100, whose 6-bit parts 19, 22, 4 are "TWE", followed by "=". "M" alone gives
    // "TQ==".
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
