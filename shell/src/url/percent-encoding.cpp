/*
 * Decides byte by byte whether a URL Standard percent-encode set holds a byte, and appends the
 * byte either as it is or as a percent escape.
 */
#include "url/percent-encoding.h"

#include "core/ascii.h"

namespace vitrova::url {

bool in_encode_set(unsigned char byte, EncodeSet set) noexcept {
    // Controls, DEL and every byte from 0x80 up are in every set, so c0_control adds nothing
    // beyond this test.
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
    out.push_back('%');
    // High nibble first, in uppercase: byte 0xE9 becomes "%E9".
    out.push_back(core::k_upper_hex_digits[byte >> 4U]);
    out.push_back(core::k_upper_hex_digits[byte & 0x0FU]);
}

}  // namespace vitrova::url
