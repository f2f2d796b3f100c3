#include "url/percent-encoding.h"

#include <array>

namespace vitrova::url {

namespace {

[[nodiscard]] int hex_value(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool in_encode_set(unsigned char byte, EncodeSet set) noexcept {
    if (byte < 0x20 || byte > 0x7E) {
        return true;
    }
    const auto any_of = [byte](std::string_view members) {
        return members.find(static_cast<char>(byte)) != std::string_view::npos;
    };
    switch (set) {
        case EncodeSet::c0_control:
            return false;
        case EncodeSet::fragment:
            return any_of(" \"<>`");
        case EncodeSet::query:
            return any_of(" \"#<>");
        case EncodeSet::special_query:
            return any_of(" \"#<>'");
        case EncodeSet::path:
            return any_of(" \"#<>?^`{}");
        case EncodeSet::userinfo:
            return any_of(" \"#<>?^`{}/:;=@[\\]|");
    }
    return true;
}

void append_encoded(std::string& out, unsigned char byte, EncodeSet set) {
    if (!in_encode_set(byte, set)) {
        out.push_back(static_cast<char>(byte));
        return;
    }
    static constexpr std::array<char, 16> k_digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                                   '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
    out.push_back('%');
    out.push_back(k_digits[byte >> 4U]);
    out.push_back(k_digits[byte & 0x0FU]);
}

std::string percent_decode(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] == '%' && i + 2 < input.size()) {
            const int high = hex_value(input[i + 1]);
            const int low = hex_value(input[i + 2]);
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(input[i]);
    }
    return out;
}

}  // namespace vitrova::url
