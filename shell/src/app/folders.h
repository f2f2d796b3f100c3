#pragma once

// The per-user folders, named after the application's identifier.

#include <filesystem>

namespace vitrova::app {

// $XDG_CONFIG_HOME/com.talvik.vitrova (default ~/.config/...): the database and the reset code.
[[nodiscard]] std::filesystem::path config_folder();
// $XDG_DATA_HOME/com.talvik.vitrova/webview: the web view's storage.
[[nodiscard]] std::filesystem::path web_view_data_folder();
// $XDG_CACHE_HOME/com.talvik.vitrova/webview.
[[nodiscard]] std::filesystem::path web_view_cache_folder();

}  // namespace vitrova::app
