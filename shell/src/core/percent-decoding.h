#pragma once

#include <string>
#include <string_view>

#include "core/ascii.h"

namespace vitrova::core {

// Decodes %XX escapes into their bytes; a "%" not followed by two hex digits
// stays as it is. The result is not checked to be UTF-8.
[[nodiscard]] inline std::string percent_decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hex_value(text[i + 1]);
            const int low = hex_value(text[i + 2]);
            if (high >= 0 && low >= 0) {
                decoded += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        decoded += text[i];
    }
    return decoded;
}

}  // namespace vitrova::core
