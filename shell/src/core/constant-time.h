#pragma once

#include <cstddef>
#include <string_view>

namespace vitrova::core {

// Equality whose running time depends on the lengths only, not on where the
// texts first differ: for comparing secrets.
[[nodiscard]] inline bool constant_time_equal(std::string_view a, std::string_view b) noexcept {
    const std::size_t length = a.size() > b.size() ? a.size() : b.size();
    unsigned difference = a.size() == b.size() ? 0U : 1U;
    for (std::size_t i = 0; i < length; ++i) {
        const auto left = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
        const auto right = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
        difference |= static_cast<unsigned>(left ^ right);
    }
    return difference == 0;
}

}  // namespace vitrova::core
