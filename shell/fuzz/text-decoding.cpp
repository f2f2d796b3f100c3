// The listing page decoder, the UTF-8 check and percent decoding against plain references:
// - decode_utf8_lossy gives what the Encoding Standard's UTF-8 decoder gives (a byte order mark
//   kept), which is always well-formed UTF-8;
// - is_valid_utf8 holds exactly when that decoder meets no error;
// - percent_decode gives what the URL Standard's percent-decode gives, and undoes escaping every byte.

#include <string>

#include "commands/text-encoding.h"
#include "core/percent-decoding.h"
#include "core/utf8.h"
#include "property.h"

namespace {

using vitrova::fuzz::require;

struct Decoded {
    std::u32string text;
    bool had_error{false};
};

// The Encoding Standard's UTF-8 decoder, step by step as written there.
Decoded reference_utf8_decode(std::string_view bytes) {
    Decoded out;
    // The decoder's state between bytes: code_point collects the payload bits, needed is how many
    // continuation bytes the current sequence wants (0 between sequences), seen counts those taken
    // so far, and lower and upper bound the next continuation byte.
    char32_t code_point = 0;
    int needed = 0;
    int seen = 0;
    unsigned lower = 0x80;
    unsigned upper = 0xBF;
    std::size_t i = 0;
    // The loop runs once past the last byte so that a sequence cut short by the end of input still
    // gives one U+FFFD.
    while (i <= bytes.size()) {
        if (i == bytes.size()) {
            if (needed != 0) {
                out.text.push_back(U'\uFFFD');
                out.had_error = true;
            }
            break;
        }
        const unsigned byte = static_cast<unsigned char>(bytes[i]);
        // A byte outside every lead range (80 to C1, F5 to FF) gives one U+FFFD of its own and is
        // consumed.
        if (needed == 0) {
            ++i;
            if (byte <= 0x7F) {
                out.text.push_back(static_cast<char32_t>(byte));
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
                code_point = byte & 0x1FU;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                // Only the first continuation byte is narrowed: after E0 it must be at least A0
                // (no overlong form), after ED at most 9F (no surrogate); after F0 at least 90,
                // after F4 at most 8F (nothing above U+10FFFF).
                if (byte == 0xE0) lower = 0xA0;
                if (byte == 0xED) upper = 0x9F;
                needed = 2;
                code_point = byte & 0xFU;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                if (byte == 0xF0) lower = 0x90;
                if (byte == 0xF4) upper = 0x8F;
                needed = 3;
                code_point = byte & 0x7U;
            } else {
                out.text.push_back(U'\uFFFD');
                out.had_error = true;
            }
            continue;
        }
        // For E2 41, the 41 breaks the sequence, so the output is U+FFFD then "A", since i is not
        // advanced here.
        if (byte < lower || byte > upper) {
            // The byte is read again as the start of what follows.
            code_point = 0;
            needed = 0;
            seen = 0;
            lower = 0x80;
            upper = 0xBF;
            out.text.push_back(U'\uFFFD');
            out.had_error = true;
            continue;
        }
        ++i;
        // The bounds go back to 80..BF once the first continuation byte is accepted, because the
        // narrowing applies to that byte only.
        lower = 0x80;
        upper = 0xBF;
        // For E2 82 AC the bits grow from 2 to 0x82 to 0x20AC, pushed when seen reaches 2.
        code_point = (code_point << 6U) | (byte & 0x3FU);
        if (++seen == needed) {
            out.text.push_back(code_point);
            code_point = 0;
            needed = 0;
            seen = 0;
        }
    }
    return out;
}

// Encodes code points as UTF-8 bytes, assuming each is a scalar value the reference decoder could
// give, so the page decoder's output can be compared byte for byte; 0x20AC becomes E2 82 AC.
std::string encode_utf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6U)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3FU)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12U)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6U) & 0x3FU)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3FU)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18U)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12U) & 0x3FU)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6U) & 0x3FU)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3FU)));
        }
    }
    return out;
}

bool is_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character already accepted by is_hex; OR-ing 0x20 folds an upper-case letter to lower
// case, so 'B' and 'b' both give 11.
int hex(char c) {
    if (c <= '9') return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// The URL Standard's percent-decode.
std::string reference_percent_decode(std::string_view input) {
    std::string out;
    // A '%' not followed by two hex digits is copied as it is: "%41" gives "A", "%4g" stays three
    // bytes, and "%%41" gives "%A".
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '%' && i + 1 < input.size() && is_hex(input[i + 1]) && i + 2 < input.size() &&
            is_hex(input[i + 2])) {
            out.push_back(static_cast<char>(hex(input[i + 1]) * 16 + hex(input[i + 2])));
            i += 2;
        } else {
            out.push_back(input[i]);
        }
    }
    return out;
}

// Writes each byte as '%' and two upper-case hex digits, so the result is three times as long and
// holds no literal byte that decoding could leave unchanged.
std::string escape_every_byte(std::string_view bytes) {
    static constexpr std::string_view k_digits = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out.push_back('%');
        out.push_back(k_digits[byte >> 4U]);
        out.push_back(k_digits[byte & 0xFU]);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes = vitrova::fuzz::as_text(data, size);

    // The same bytes go through every comparison, whole and unsplit.
    const Decoded expected = reference_utf8_decode(bytes);
    const std::string decoded = vitrova::commands::decode_utf8_lossy(bytes);
    require(decoded == encode_utf8(expected.text), "the page decoder decodes as the Encoding Standard does");
    require(vitrova::core::is_valid_utf8(decoded), "the page decoder gives well-formed UTF-8");
    // The check on the raw input must say valid exactly when the reference decoder pushed no
    // U+FFFD for an error; a U+FFFD encoded in the input itself is not an error.
    require(vitrova::core::is_valid_utf8(bytes) == !expected.had_error,
            "the UTF-8 check accepts exactly what decodes without error");

    require(vitrova::core::percent_decode(bytes) == reference_percent_decode(bytes),
            "percent decoding decodes as the URL Standard does");
    require(vitrova::core::percent_decode(escape_every_byte(bytes)) == bytes,
            "percent decoding undoes escaping every byte");
    return 0;
}
