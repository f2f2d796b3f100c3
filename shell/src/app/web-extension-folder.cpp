/*
 * Locates the web-process extension's folder from this process's executable path, trying the build
 * folder's place before the installed one.
 */
#include "app/web-extension-folder.h"

#include <system_error>

namespace vitrova::app {

std::optional<std::filesystem::path> web_extension_folder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    const std::filesystem::path beside = executable.parent_path();
    for (const std::filesystem::path& folder :
         {beside / "web-extensions", beside / VITROVA_INSTALLED_WEB_EXTENSIONS}) {
        // The error-code form returns false instead of throwing when a place is missing or
        // unreadable.
        if (std::filesystem::is_regular_file(folder / VITROVA_WEB_EXTENSION_FILE, error)) {
            return folder.lexically_normal();
        }
    }
    return std::nullopt;
}

}  // namespace vitrova::app
