/*
 * Builds the per-user config, data and cache paths from GLib's XDG folders joined with the
 * identifier. The data and cache paths also add the web view subfolder.
 */
#include "app/folders.h"

#include <glib.h>

#include "app/configuration.h"

namespace vitrova::app {

std::filesystem::path config_folder() {
    return std::filesystem::path(g_get_user_config_dir()) / k_identity.identifier;
}

std::filesystem::path web_view_data_folder() {
    return std::filesystem::path(g_get_user_data_dir()) / k_identity.identifier / k_web_view_data_folder;
}

std::filesystem::path web_view_cache_folder() {
    return std::filesystem::path(g_get_user_cache_dir()) / k_identity.identifier / k_web_view_data_folder;
}

}  // namespace vitrova::app
