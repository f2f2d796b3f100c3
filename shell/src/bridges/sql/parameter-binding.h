#pragma once

// Binds the page's JSON values to a prepared statement's parameters. Values
// are only ever bound, never put into the statement text.

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace vitrova::bridges::sql {

// values: a JSON array (null counts as empty). "$k" (also "?k", ":k", "@k")
// takes values[k-1] wherever it occurs; any other parameter takes the value at
// its own position. A parameter without a value is an error, not NULL.
[[nodiscard]] core::Result<void> bind_parameters(sqlite3_stmt* statement, const nlohmann::json& values);

}  // namespace vitrova::bridges::sql
