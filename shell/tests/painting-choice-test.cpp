/*
 * Checks asks_x_server. It should ask only when an X11 display exists, painting was not already
 * set, and either gdk_backend is empty with no Wayland display or its first comma-separated entry
 * is exactly "x11"; "x11extra" and "wayland,x11" do not ask.
 */
#include "app/painting-choice.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vitrova::app {
namespace {

TEST(PaintingChoice, AsksTheXServerOnlyWhenGtkOpensAnX11DisplayAndNothingWasChosen) {
    struct Case {
        std::string_view name;
        DisplayFacts facts;
        bool asks;
    };
    const Case cases[] = {
        {"X11 alone", {.x11_display = true}, true},
        {"X11 chosen", {.gdk_backend = "x11", .wayland_display = true, .x11_display = true}, true},
        {"X11 first of two", {.gdk_backend = "x11,wayland", .x11_display = true}, true},
        {"Wayland beside X11", {.wayland_display = true, .x11_display = true}, false},
        {"Wayland first of two", {.gdk_backend = "wayland,x11", .x11_display = true}, false},
        {"another backend", {.gdk_backend = "broadway", .x11_display = true}, false},
        {"a prefix of x11 only", {.gdk_backend = "x11extra", .x11_display = true}, false},
        {"no X11 display", {.gdk_backend = "x11"}, false},
        {"the user chose", {.painting_set = true, .x11_display = true}, false},
    };
    for (const Case& each : cases) {
        // The case name is streamed so a failing row can be told apart from the rest.
        EXPECT_EQ(asks_x_server(each.facts), each.asks) << each.name;
    }
}

}  // namespace
}  // namespace vitrova::app
