#pragma once

#include <string_view>

namespace vitrova::core {

// Removes ASCII white space (space, tab, line breaks, form feed, vertical tab) at both ends.
[[nodiscard]] constexpr std::string_view trim(std::string_view text) noexcept {
    constexpr std::string_view k_blanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(k_blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(k_blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace vitrova::core
