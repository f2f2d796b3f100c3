#include "app/painting-choice.h"

#include <X11/Xlib.h>
#include <glib.h>

#include <memory>

namespace vitrova::app {

namespace {

std::string_view variable(const char* name) {
    const char* value = g_getenv(name);
    return value != nullptr ? std::string_view(value) : std::string_view();
}

// Whether the X server offers direct rendering, with which Mesa reaches the GPU. A display that
// cannot be opened counts as one that does: GTK says what is wrong with it, and nothing changes.
bool x_server_renders_directly() {
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (!display) {
        return true;
    }
    int opcode = 0;
    int event = 0;
    int error = 0;
    return XQueryExtension(display.get(), "DRI3", &opcode, &event, &error) != 0 ||
           XQueryExtension(display.get(), "DRI2", &opcode, &event, &error) != 0;
}

}  // namespace

Painting choose_painting() {
    const DisplayFacts facts{
        .painting_set = g_getenv(k_cpu_painting_variable) != nullptr,
        .gdk_backend = variable("GDK_BACKEND"),
        .wayland_display = !variable("WAYLAND_DISPLAY").empty(),
        .x11_display = !variable("DISPLAY").empty(),
    };
    if (!asks_x_server(facts) || x_server_renders_directly()) {
        return Painting::gpu;
    }
    g_setenv(k_cpu_painting_variable, "1", FALSE);
    return Painting::software;
}

std::string_view painting_mark_script(Painting painting) noexcept {
    if (painting != Painting::software) {
        return {};
    }
    return "document.documentElement.setAttribute('data-painting', 'software');";
}

}  // namespace vitrova::app
