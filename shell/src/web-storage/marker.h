#pragma once

// The start script that tells the page its stored values could not be read, so that it shows why
// instead of starting as on a first run.

#include <string>
#include <string_view>

namespace vitrova::app {

// Puts window.__VITROVA_WEB_STORAGE_UNREADABLE__ = { folder } (frozen, read-only) on the page.
[[nodiscard]] std::string web_storage_unreadable_script(std::string_view folder);

}  // namespace vitrova::app
