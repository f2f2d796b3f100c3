#pragma once

// The load as the page gets it: plugin:sql|select through the shell's router,
// its permission check and the sql bridge, the answer turned into the JSON
// text of the HTTP answer on the thread that answered, as the scheme handler
// turns it.

#include <filesystem>
#include <string>
#include <string_view>

#include "bridges/sql/sql-bridge.h"
#include "core/result.h"
#include "ipc/router.h"

namespace vitrova::bench {

class BridgeReader {
public:
    // The bridge's databases live in config_dir, as in the configuration folder.
    explicit BridgeReader(std::filesystem::path config_dir);

    // plugin:sql|load, once before the selects, as the page does at start.
    [[nodiscard]] core::Result<std::string> load(std::string_view db);
    // The answer's body as the page's fetch receives it.
    [[nodiscard]] core::Result<std::string> select(std::string_view db, std::string_view query);

private:
    [[nodiscard]] core::Result<std::string> call(std::string command, const nlohmann::json& arguments);

    bridges::sql::SqlBridge m_sql;
    ipc::Router m_router;
};

}  // namespace vitrova::bench
