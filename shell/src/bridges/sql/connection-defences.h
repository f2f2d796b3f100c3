#pragma once

// What a connection of the page's statements is fenced in by before its
// first statement: SQLite's switches for SQL from a less trusted source,
// the limits on what one statement may be, and the statement authorizer.

#include <sqlite3.h>

#include "core/result.h"

namespace vitrova::bridges::sql {

// The longest text or blob a row may hold: SQLite's own ceiling, since one record keeps all its
// photos, each a data URL of any size, in one text.
inline constexpr int k_longest_value = 1'000'000'000;

// Fails when SQLite refuses one of them: the connection is then not used.
[[nodiscard]] core::Result<void> apply_connection_defences(sqlite3* db);

}  // namespace vitrova::bridges::sql
