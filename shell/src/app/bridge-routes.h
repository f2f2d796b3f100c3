#pragma once

// The sql and file bridges as the router sees them: each command's
// arguments read into their typed form first, then handed to the bridge.

#include "bridges/fs/writable-scope.h"
#include "bridges/sql/sql-bridge.h"
#include "ipc/router.h"
#include "core/worker-threads.h"

namespace vitrova::app {

// load, execute, select, close; the bridge answers on its connection thread.
[[nodiscard]] ipc::BridgeHandler sql_routes(bridges::sql::SqlBridge& bridge);

// write_file and write_text_file: the raw body to the path of the `path`
// header, on the worker pool so a large document does not hold up the window.
[[nodiscard]] ipc::BridgeHandler fs_routes(const bridges::fs::WritableScope& writable, core::WorkerThreads& pool);

}  // namespace vitrova::app
