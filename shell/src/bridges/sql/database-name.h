#pragma once

// Turns a database name of the front end ("sqlite:NAME") into where the
// database lives. Pure: touches no file.

#include <filesystem>
#include <string_view>
#include <variant>

#include "core/result.h"

namespace vitrova::bridges::sql {

struct InMemory {};

// A file database, or the private in-memory one of "sqlite::memory:".
using DatabaseLocation = std::variant<std::filesystem::path, InMemory>;

// NAME must be a relative path that stays inside config_dir: absolute names,
// ".." components and NUL bytes are refused, since the name comes from the page.
[[nodiscard]] core::Result<DatabaseLocation> resolve_database_name(const std::filesystem::path& config_dir,
                                                                   std::string_view db);

}  // namespace vitrova::bridges::sql
