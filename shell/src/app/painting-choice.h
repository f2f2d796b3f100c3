#pragma once

// Where the web process paints the page. WebKit paints with the GPU, through GL. Where the display
// offers only software GL (an X server without direct rendering: Xvfb, Xvnc, a forwarded display),
// Mesa's llvmpipe does that painting with a thread on every core, and while the page is busy (a
// large portfolio loading) frames come so late that a typed character waits for hundreds of
// milliseconds. There the tiles are painted on the CPU instead, by Skia, and still composited with
// GL: WebKit's own switch for that is the environment variable below, read by the web process as
// it starts. A value the user set stays as it is.

#include <string_view>

namespace vitrova::app {

inline constexpr const char* k_cpu_painting_variable = "WEBKIT_SKIA_ENABLE_CPU_RENDERING";

// What the environment says about the display GTK is going to open.
struct DisplayFacts {
    bool painting_set{false};        // k_cpu_painting_variable is set already
    std::string_view gdk_backend{};  // GDK_BACKEND; empty when unset
    bool wayland_display{false};     // WAYLAND_DISPLAY is set and not empty
    bool x11_display{false};         // DISPLAY is set and not empty
};

// Whether the X server has to be asked: GTK will open an X11 display, and nothing was chosen yet.
// Where it offers no direct rendering, the page is painted on the CPU.
[[nodiscard]] constexpr bool asks_x_server(const DisplayFacts& facts) noexcept {
    if (facts.painting_set || !facts.x11_display) {
        return false;
    }
    if (!facts.gdk_backend.empty()) {
        // GTK tries the backends in the order given; only an X11 first choice is sure.
        return facts.gdk_backend == "x11" || facts.gdk_backend.starts_with("x11,");
    }
    return !facts.wayland_display;
}

// What the page is painted with, as far as the shell knows: `software` where the display offers only
// software GL, where the page's look leaves out the effects that GL cannot afford there.
enum class Painting { gpu, software };

// Sets k_cpu_painting_variable for the web process when the display offers only software GL, and
// says whether it does. Runs before any other thread: setting the environment is not safe while
// another thread reads it.
[[nodiscard]] Painting choose_painting();

// The page script that marks the document with `painting` (data-painting="software" on the root
// element), before any script or style of the page applies; empty for `gpu`.
[[nodiscard]] std::string_view painting_mark_script(Painting painting) noexcept;

}  // namespace vitrova::app
