#pragma once

// The default window icon: 32 x 32 pixels, four bytes each (red, green, blue,
// alpha), rows from the top, held in the executable as plain pixels.

#include <array>
#include <cstdint>

namespace vitrova::app {

inline constexpr int k_icon_side = 32;
using IconPixels = std::array<std::uint8_t, static_cast<std::size_t>(k_icon_side* k_icon_side * 4)>;

[[nodiscard]] const IconPixels& default_window_icon() noexcept;

}  // namespace vitrova::app
