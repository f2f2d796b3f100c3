/*
 * Sizes and writes JSON strings and decimal byte arrays without building a JSON value.
 * json_string_bytes counts the quoted, escaped length that append_json_string writes and rejects
 * malformed UTF-8, so a caller can reserve the exact space. The width table k_ascii_bytes decides
 * both the count and the escapes. The byte-array pair works the same way, and is_printable_ascii
 * picks out the texts that may travel apart.
 */
#include "ipc/json-text.h"

#include <array>

#include "core/ascii.h"
#include "core/utf8.h"

namespace vitrova::ipc {
namespace {

// How a byte below 0x80 is written: 1 as it is, 2 as a short escape, 6 as \u00xx.
constexpr std::array<std::uint8_t, 128> k_ascii_bytes = [] {
    std::array<std::uint8_t, 128> widths{};
    for (std::size_t c = 0; c < widths.size(); ++c) {
        widths[c] = c < 0x20 ? 6 : 1;
    }
    // This runs second, so it lowers five controls from 6 to 2 and raises the quote and the
    // backslash from 1 to 2.
    for (const char c : {'\b', '\t', '\n', '\f', '\r', '"', '\\'}) {
        widths[static_cast<unsigned char>(c)] = 2;
    }
    return widths;
}();

char short_escape(char c) {
    switch (c) {
        case '\b':
            return 'b';
        case '\t':
            return 't';
        case '\n':
            return 'n';
        case '\f':
            return 'f';
        case '\r':
            return 'r';
        default:
            return c;  // the quote and the backslash stand for themselves
    }
}

constexpr std::size_t digits(std::uint8_t value) noexcept {
    return value >= 100 ? 3 : value >= 10 ? 2 : 1;
}

}  // namespace

std::optional<std::size_t> json_string_bytes(std::string_view text) noexcept {
    // Starts at 2 for the quotes, so an empty text counts 2.
    std::size_t bytes = 2;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c < 0x80) {
            bytes += k_ascii_bytes[c];
            ++at;
            continue;
        }
        const std::size_t length = core::utf8_lead(c).length;
        // A byte that cannot lead a sequence, or a sequence cut short or malformed, rejects the
        // whole text. A valid sequence is copied raw, so it counts its own length.
        if (length == 0 || core::utf8_valid_prefix(text, at) != length) {
            return std::nullopt;
        }
        bytes += length;
        at += length;
    }
    return bytes;
}

void append_json_string(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t plain_from = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto c = static_cast<unsigned char>(text[at]);
        if (c >= 0x80 || k_ascii_bytes[c] == 1) {
            continue;
        }
        // Runs of plain bytes are copied in one append each, up to the byte that needs escaping.
        out.append(text.substr(plain_from, at - plain_from));
        plain_from = at + 1;
        if (k_ascii_bytes[c] == 2) {
            out.push_back('\\');
            out.push_back(short_escape(static_cast<char>(c)));
        } else {
            out.append("\\u00");
            out.push_back(core::k_lower_hex_digits[c >> 4U]);
            out.push_back(core::k_lower_hex_digits[c & 0xFU]);
        }
    }
    out.append(text.substr(plain_from));
    out.push_back('"');
}

std::size_t json_byte_array_bytes(std::span<const std::uint8_t> bytes) noexcept {
    // For {7, 42, 200}: 1 + 3 = 4 for the brackets and the two commas, plus 1 + 2 + 3 digits,
    // gives 10, the length of "[7,42,200]".
    std::size_t total = bytes.empty() ? 2 : 1 + bytes.size();  // the brackets and the commas
    for (const std::uint8_t byte : bytes) {
        total += digits(byte);
    }
    return total;
}

void append_json_byte_array(std::string& out, std::span<const std::uint8_t> bytes) {
    out.push_back('[');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) {
            out.push_back(',');
        }
        const std::uint8_t byte = bytes[i];
        if (byte >= 100) {
            out.push_back(static_cast<char>('0' + byte / 100));
        }
        if (byte >= 10) {
            // The tens digit is written even when it is zero, whenever the byte is 10 or more, so
            // 105 comes out as "105".
            out.push_back(static_cast<char>('0' + byte / 10 % 10));
        }
        out.push_back(static_cast<char>('0' + byte % 10));
    }
    out.push_back(']');
}

bool is_printable_ascii(std::string_view text) noexcept {
    for (const char c : text) {
        // Bytes from 0x80 up fail one of the two tests whether char is signed or not, so no
        // non-ASCII byte counts as printable.
        if (c < ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

}  // namespace vitrova::ipc
