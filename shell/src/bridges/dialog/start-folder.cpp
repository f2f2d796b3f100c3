/*
 * Returns the documents folder GLib reports when it exists as a folder; an unset one, a missing
 * one or one that can't be checked falls back to the home folder.
 */
#include "bridges/dialog/start-folder.h"

#include <glib.h>

#include <filesystem>
#include <system_error>

namespace vitrova::bridges::dialog {

std::string documents_folder() {
    if (const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) {
        std::error_code error;
        if (std::filesystem::is_directory(documents, error)) {
            return documents;
        }
    }
    return g_get_home_dir();
}

}  // namespace vitrova::bridges::dialog
