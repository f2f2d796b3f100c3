#pragma once

// The bridges as the router sees them: each under the name its commands carry
// ("plugin:<name>|<command>"), each reached through its one entry point,
// handle(command, call), which reads the arguments and answers.

#include <map>
#include <string>

#include "bridges/dialog/dialog-bridge.h"
#include "bridges/fs/fs-bridge.h"
#include "bridges/sql/sql-bridge.h"
#include "bridges/window/window-bridge.h"
#include "ipc/router.h"

namespace vitrova::app {

// The bridges must outlive the routes.
struct Bridges {
    bridges::sql::SqlBridge& sql;
    bridges::dialog::DialogBridge& dialog;
    bridges::fs::FsBridge& fs;
    bridges::window::WindowBridge& window;
};

[[nodiscard]] std::map<std::string, ipc::BridgeHandler, std::less<>> bridge_routes(const Bridges& bridges);

}  // namespace vitrova::app
