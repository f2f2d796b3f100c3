#pragma once

// Runs one statement of the page on an open connection. Called only on that
// connection's own thread.

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/result.h"

namespace vitrova::bridges::sql {

// [rows changed, last inserted row id]; rows the statement yields are dropped.
[[nodiscard]] core::Result<nlohmann::json> run_execute(sqlite3* db, std::string_view query,
                                                       const nlohmann::json& values);

// The rows the statement yields, as an array of objects (see read_row).
[[nodiscard]] core::Result<nlohmann::json> run_select(sqlite3* db, std::string_view query,
                                                      const nlohmann::json& values);

}  // namespace vitrova::bridges::sql
