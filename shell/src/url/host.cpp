/*
 * Parses the host of a special URL into its serialised form. Bracketed text goes to the IPv6
 * parser and then the serialiser, which compresses zeros. Anything else is percent-decoded and
 * turned to ASCII by domain_to_ascii. If its last dot-separated label looks numeric, the whole
 * host must then parse as IPv4 and is written back in dotted decimal. IPv4 numbers may be decimal,
 * octal or hex, and they saturate so that oversized parts are refused without overflow.
 */
#include "url/host.h"

#include <array>
#include <cstdint>
#include <vector>

#include "core/ascii.h"
#include "core/percent-decoding.h"
#include "url/domain-to-ascii.h"
#include "url/percent-encoding.h"

namespace vitrova::url {

namespace {

using Ipv6 = std::array<std::uint16_t, 8>;

[[nodiscard]] bool is_digit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Always yields at least one part: "a." gives "a" and an empty part, and an empty text gives one
// empty part.
[[nodiscard]] std::vector<std::string_view> split_dots(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        if (dot == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
}

// Saturates far above 2^32, which is enough to tell an oversized part.
constexpr std::uint64_t k_saturated = std::uint64_t{1} << 40U;

// A leading "0x" or "0X" means hex and any other leading 0 means octal, but a lone "0" stays
// decimal, and "0x" with no digits is 0. A digit at or above the radix is refused, such as '8' in
// octal. "0x7f" gives 127 and "010" gives 8.
[[nodiscard]] std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
    if (input.empty()) {
        return std::nullopt;
    }
    unsigned radix = 10;
    if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
        input.remove_prefix(2);
        radix = 16;
    } else if (input.size() >= 2 && input[0] == '0') {
        input.remove_prefix(1);
        radix = 8;
    }
    std::uint64_t value = 0;
    for (const char c : input) {
        const int digit = core::hex_value(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= radix) {
            return std::nullopt;
        }
        value = value * radix + static_cast<unsigned>(digit);
        if (value > k_saturated) {
            value = k_saturated;
        }
    }
    return value;
}

// A trailing dot is ignored, so "1.2.3." looks at "3". A last label of digits counts even when it
// is no valid octal ("09"), and so does one that parses in another radix ("0x1f"); "com" does not.
[[nodiscard]] bool ends_in_a_number(std::string_view input) {
    std::vector<std::string_view> parts = split_dots(input);
    if (parts.back().empty()) {
        if (parts.size() == 1) {
            return false;
        }
        parts.pop_back();
    }
    const std::string_view last = parts.back();
    if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) {
        return true;
    }
    return parse_ipv4_number(last).has_value();
}

[[nodiscard]] std::optional<std::string> parse_ipv4(std::string_view input) {
    std::vector<std::string_view> parts = split_dots(input);
    if (parts.back().empty() && parts.size() > 1) {
        parts.pop_back();
    }
    if (parts.size() > 4) {
        return std::nullopt;
    }
    std::vector<std::uint64_t> numbers;
    for (const std::string_view part : parts) {
        const std::optional<std::uint64_t> number = parse_ipv4_number(part);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
    }
    // Every part but the last must fit in one byte.
    for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
        if (numbers[i] > 255) {
            return std::nullopt;
        }
    }
    const std::size_t n = numbers.size();
    // With n parts the last one fills 5 - n bytes: below 256 for four parts, below 2^32 for one. A
    // saturated value is always too big at this point.
    if (numbers.back() >= (std::uint64_t{1} << (8U * (5 - n)))) {
        return std::nullopt;
    }
    std::uint64_t address = numbers.back();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        address += numbers[i] << (8U * (3 - i));
    }
    std::string out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += std::to_string((address >> static_cast<unsigned>(shift)) & 0xFFU);
        if (shift > 0) {
            out.push_back('.');
        }
    }
    return out;
}

[[nodiscard]] std::optional<Ipv6> parse_ipv6(std::string_view input) {
    Ipv6 address{};
    std::size_t piece_index = 0;
    std::optional<std::size_t> compress;
    std::size_t pointer = 0;
    const auto at = [&](std::size_t i) -> int {
        return i < input.size() ? static_cast<unsigned char>(input[i]) : -1;
    };
    // A leading colon must be half of "::"; compress marks the piece where the run of zeros is
    // placed later.
    if (at(pointer) == ':') {
        if (at(pointer + 1) != ':') {
            return std::nullopt;
        }
        pointer += 2;
        ++piece_index;
        compress = piece_index;
    }
    while (at(pointer) != -1) {
        if (piece_index == 8) {
            return std::nullopt;
        }
        if (at(pointer) == ':') {
            if (compress) {
                return std::nullopt;
            }
            ++pointer;
            ++piece_index;
            compress = piece_index;
            continue;
        }
        unsigned value = 0;
        std::size_t length = 0;
        // At most four hex digits make a piece. A fifth digit leaves the pointer on a byte that is
        // neither ':' nor '.', so "12345::" fails below.
        while (length < 4 && at(pointer) != -1 && core::hex_value(static_cast<char>(at(pointer))) >= 0) {
            value = value * 16 + static_cast<unsigned>(core::hex_value(static_cast<char>(at(pointer))));
            ++pointer;
            ++length;
        }
        // This is an embedded IPv4 tail. The digits just read as hex are read again as decimal,
        // and the tail needs two free pieces, so it may start at piece 6 at most.
        if (at(pointer) == '.') {
            if (length == 0) {
                return std::nullopt;
            }
            pointer -= length;
            if (piece_index > 6) {
                return std::nullopt;
            }
            std::size_t numbers_seen = 0;
            while (at(pointer) != -1) {
                std::optional<unsigned> ipv4_piece;
                if (numbers_seen > 0) {
                    if (at(pointer) == '.' && numbers_seen < 4) {
                        ++pointer;
                    } else {
                        return std::nullopt;
                    }
                }
                if (at(pointer) == -1 || !is_digit(static_cast<char>(at(pointer)))) {
                    return std::nullopt;
                }
                while (at(pointer) != -1 && is_digit(static_cast<char>(at(pointer)))) {
                    const auto number = static_cast<unsigned>(at(pointer) - '0');
                    if (!ipv4_piece) {
                        ipv4_piece = number;
                    } else if (*ipv4_piece == 0) {
                        return std::nullopt;
                    } else {
                        ipv4_piece = *ipv4_piece * 10 + number;
                    }
                    if (*ipv4_piece > 255) {
                        return std::nullopt;
                    }
                    ++pointer;
                }
                address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + *ipv4_piece);
                ++numbers_seen;
                if (numbers_seen == 2 || numbers_seen == 4) {
                    ++piece_index;
                }
            }
            if (numbers_seen != 4) {
                return std::nullopt;
            }
            break;
        }
        if (at(pointer) == ':') {
            ++pointer;
            // A trailing single colon, as in "1::2:", is refused.
            if (at(pointer) == -1) {
                return std::nullopt;
            }
        } else if (at(pointer) != -1) {
            return std::nullopt;
        }
        address[piece_index] = static_cast<std::uint16_t>(value);
        ++piece_index;
    }
    if (compress) {
        // The pieces read after "::" are moved to the end by swapping from the back. For "1::2"
        // the loop leaves [1,2,0,...], compress 1 and piece_index 2, so one swap puts 2 in piece 7
        // and 0 in piece 1.
        std::size_t swaps = piece_index - *compress;
        piece_index = 7;
        while (piece_index != 0 && swaps > 0) {
            std::swap(address[piece_index], address[*compress + swaps - 1]);
            --piece_index;
            --swaps;
        }
    } else if (piece_index != 8) {
        return std::nullopt;
    }
    return address;
}

[[nodiscard]] std::string serialise_ipv6(const Ipv6& address) {
    // The first longest run of two or more zero pieces is compressed.
    std::optional<std::size_t> compress;
    // Starting at 1 means a single zero piece is never compressed; the strict comparison keeps the
    // first of several equal runs.
    std::size_t longest = 1;
    for (std::size_t i = 0; i < address.size();) {
        if (address[i] != 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < address.size() && address[end] == 0) {
            ++end;
        }
        if (end - i > longest) {
            longest = end - i;
            compress = i;
        }
        i = end;
    }
    std::string out = "[";
    bool ignore0 = false;
    for (std::size_t i = 0; i < address.size(); ++i) {
        if (ignore0 && address[i] == 0) {
            continue;
        }
        ignore0 = false;
        if (compress == i) {
            // At the start both colons are written here; elsewhere the piece before already ended
            // with one.
            out += (i == 0) ? "::" : ":";
            ignore0 = true;
            continue;
        }
        std::string piece;
        unsigned value = address[i];
        // Lowercase hex without leading zeros: 0x00ab gives "ab", and 0 gives "0".
        do {
            piece.insert(piece.begin(), core::k_lower_hex_digits[value & 0xFU]);
            value >>= 4U;
        } while (value != 0);
        out += piece;
        if (i != 7) {
            out.push_back(':');
        }
    }
    out.push_back(']');
    return out;
}

}  // namespace

std::optional<std::string> parse_host(std::string_view input) {
    if (input.starts_with('[')) {
        if (!input.ends_with(']')) {
            return std::nullopt;
        }
        const std::optional<Ipv6> address = parse_ipv6(input.substr(1, input.size() - 2));
        if (!address) {
            return std::nullopt;
        }
        return serialise_ipv6(*address);
    }
    // Percent escapes are decoded before the ASCII conversion and its checks.
    std::optional<std::string> ascii = domain_to_ascii(core::percent_decode(input));
    if (!ascii) {
        return std::nullopt;
    }
    // A numeric last label makes the host IPv4 or nothing: "example.123" is refused, not kept as a
    // domain.
    if (ends_in_a_number(*ascii)) {
        return parse_ipv4(*ascii);
    }
    return ascii;
}

}  // namespace vitrova::url
