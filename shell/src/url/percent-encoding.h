#pragma once

// The percent-encode sets of the URL Standard, byte by byte: every byte of a
// non-ASCII code point's UTF-8 form is encoded in all of them.

#include <cstdint>
#include <string>
#include <string_view>

namespace vitrova::url {

enum class EncodeSet : std::uint8_t { c0_control, fragment, query, special_query, path, userinfo };

[[nodiscard]] bool in_encode_set(unsigned char byte, EncodeSet set) noexcept;

// Appends byte to out, as "%XX" when it is in the set.
void append_encoded(std::string& out, unsigned char byte, EncodeSet set);

}  // namespace vitrova::url
