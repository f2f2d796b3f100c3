#pragma once

// The current row of a stepped statement as the page sees it.

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace vitrova::bridges::sql {

// An object keyed by column name or alias: INTEGER and REAL as numbers, TEXT as
// a string, NULL as null, BLOB as an array of byte values. A repeated column
// name keeps the last column's value.
[[nodiscard]] nlohmann::json read_row(sqlite3_stmt* statement);

}  // namespace vitrova::bridges::sql
