#pragma once

// Turning fetched bytes into text: UTF-8 with replacement characters, and
// base64 for data URLs.

#include <string>
#include <string_view>

namespace vitrova::commands {

// The bytes read as UTF-8: every ill-formed sequence becomes one U+FFFD per
// maximal subpart (Unicode Standard, chapter 3, U+FFFD substitution); a
// leading byte order mark stays as U+FEFF.
[[nodiscard]] std::string decode_utf8_lossy(std::string_view bytes);

// RFC 4648 section 4: the standard alphabet, padded with "=", one line.
[[nodiscard]] std::string encode_base64(std::string_view bytes);

}  // namespace vitrova::commands
