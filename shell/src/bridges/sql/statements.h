#pragma once

// Runs one statement of the page on an open connection. Called only on that
// connection's own thread.

#include <sqlite3.h>

#include <nlohmann/json.hpp>
#include <string_view>

#include "core/move-only-function.h"
#include "core/result.h"

namespace vitrova::bridges::sql {

// [rows changed, last inserted row id]; rows the statement yields are dropped.
[[nodiscard]] core::Result<nlohmann::json> run_execute(sqlite3* db, std::string_view query,
                                                       const nlohmann::json& values);

// Takes each row as soon as it is read, in order.
using RowSink = core::MoveOnlyFunction<void(nlohmann::json)>;

// The rows the statement yields, as an array of objects (see read_row). With `rows`, each goes there
// as it is read instead, and the array answered is empty: a large answer is on its way while later
// rows are still read.
[[nodiscard]] core::Result<nlohmann::json> run_select(sqlite3* db, std::string_view query,
                                                      const nlohmann::json& values, RowSink* rows = nullptr);

}  // namespace vitrova::bridges::sql
