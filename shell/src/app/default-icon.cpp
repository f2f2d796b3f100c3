/*
 * Draws the default window icon at compile time. Each pixel of the grid is tested against a
 * rounded square and a house shape, and its colour is stored as four bytes in a static array
 * returned by reference.
 */
#include "app/default-icon.h"

namespace vitrova::app {

namespace {

struct Colour {
    std::uint8_t red, green, blue, alpha;
};

constexpr Colour k_clear{0, 0, 0, 0};
constexpr Colour k_brand{0x1f, 0x5f, 0x8b, 0xff};
constexpr Colour k_white{0xff, 0xff, 0xff, 0xff};

// Clamps the point into the square inset by the radius, then compares its squared distance from
// that point. For example, (0,0) clamps to (6,6), and 72 is greater than 36, so the corner stays
// clear.
constexpr bool inside_rounded_square(int x, int y) {
    constexpr int radius = 6;
    const int cx = x < radius ? radius : (x > k_icon_side - 1 - radius ? k_icon_side - 1 - radius : x);
    const int cy = y < radius ? radius : (y > k_icon_side - 1 - radius ? k_icon_side - 1 - radius : y);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// A white house on the brand colour: roof from row 7 to 15, walls below, a door.
constexpr Colour pixel(int x, int y) {
    if (!inside_rounded_square(x, y)) {
        return k_clear;
    }
    // Row 7 spans x 15 to 16, and each row widens by one on each side, reaching 7 to 24 at row 15.
    const bool roof = y >= 7 && y <= 15 && x >= 16 - (y - 7) - 1 && x <= 15 + (y - 7) + 1;
    const bool walls = y >= 16 && y <= 25 && x >= 9 && x <= 22;
    const bool door = y >= 19 && y <= 25 && x >= 14 && x <= 17;
    return (roof || walls) && !door ? k_white : k_brand;
}

constexpr IconPixels draw() {
    IconPixels pixels{};
    for (int y = 0; y < k_icon_side; ++y) {
        for (int x = 0; x < k_icon_side; ++x) {
            const Colour colour = pixel(x, y);
            const auto at = static_cast<std::size_t>(y * k_icon_side + x) * 4;
            pixels[at] = colour.red;
            pixels[at + 1] = colour.green;
            pixels[at + 2] = colour.blue;
            pixels[at + 3] = colour.alpha;
        }
    }
    return pixels;
}

constexpr IconPixels k_pixels = draw();

}  // namespace

const IconPixels& default_window_icon() noexcept {
    return k_pixels;
}

}  // namespace vitrova::app
