#pragma once

// Turns a database name of the front end ("sqlite:NAME") into the file it
// names. Pure: touches no file.

#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace vitrova::bridges::sql {

// NAME must be a plain file name ending in ".db" (not starting with "."), the file then lies in
// config_dir itself: folders, "..", absolute names, URI and ":memory:" forms and NUL bytes are
// refused, since the name comes from the page.
[[nodiscard]] core::Result<std::filesystem::path> resolve_database_name(
    const std::filesystem::path& config_dir, std::string_view db);

}  // namespace vitrova::bridges::sql
