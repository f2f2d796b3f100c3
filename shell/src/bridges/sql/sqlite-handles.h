#pragma once

// Owners of the SQLite handles, so no code path closes or finalises by hand.

#include <sqlite3.h>

#include "core/unique-handle.h"

namespace vitrova::bridges::sql {

// close_v2 rather than close: it never fails on unfinalised statements, and
// every statement owner is gone before its connection is anyway.
using DatabaseHandle = core::UniqueHandle<sqlite3, &sqlite3_close_v2>;
using StatementHandle = core::UniqueHandle<sqlite3_stmt, &sqlite3_finalize>;

}  // namespace vitrova::bridges::sql
