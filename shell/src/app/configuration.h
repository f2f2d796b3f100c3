#pragma once

// The application's configuration, fixed when the executable is built. There
// is no configuration file, option or environment variable of our own.

#include <cstdint>
#include <string_view>

#include "app/version.h"

namespace vitrova::app {

struct Identity {
    std::string_view product_name;
    std::string_view version;
    std::string_view identifier;  // names the per-user folders
};

struct WindowSize {
    int width;
    int height;
};

struct WindowConfiguration {
    std::string_view label;
    std::string_view title;
    std::string_view start_page;  // relative to the application's own origin
    WindowSize size;
    WindowSize minimum_size;  // no maximum size
    bool centred;
    bool resizable;
    bool decorated;
    bool fullscreen_at_start;
    bool maximized_at_start;
    bool visible_at_start;
    bool focused_at_start;
};

struct WebViewConfiguration {
    bool script_enabled;
    bool zoom_by_keyboard_and_wheel;
    bool private_mode;     // off: web storage persists from run to run
    bool developer_tools;  // on in debug builds only
};

inline constexpr Identity k_identity{
    .product_name = "Vitrova",
    .version = k_version,
    .identifier = "com.talvik.vitrova",
};

inline constexpr WindowConfiguration k_main_window{
    .label = "main",
    .title = "Vitrova",
    .start_page = "index.html",
    .size = {.width = 1480, .height = 940},
    .minimum_size = {.width = 1180, .height = 760},
    .centred = true,
    .resizable = true,
    .decorated = true,
    .fullscreen_at_start = false,
    .maximized_at_start = false,
    .visible_at_start = true,
    .focused_at_start = true,
};

inline constexpr WebViewConfiguration k_web_view{
    .script_enabled = true,
    .zoom_by_keyboard_and_wheel = false,
    .private_mode = false,
#ifdef NDEBUG
    .developer_tools = false,
#else
    .developer_tools = true,
#endif
};

// The page's own origin: a custom scheme that never changes between
// versions, since web storage belongs to the origin.
inline constexpr std::string_view k_scheme = "vitrova";
inline constexpr std::string_view k_origin = "vitrova://localhost";
inline constexpr std::string_view k_call_path = "/__ipc/";  // byte uploads: POST to this path + the name
inline constexpr const char* k_call_key_header = "x-vitrova-key";  // an upload's call key
inline constexpr const char* k_message_handler = "vitrova";        // every other call: a script message

// The database and the reset code live in $XDG_CONFIG_HOME/<identifier>,
// the web view's data in $XDG_DATA_HOME/<identifier>/webview.
inline constexpr std::string_view k_web_view_data_folder = "webview";

}  // namespace vitrova::app
