// A second process on the same database, for the sql bridge tests: loads the
// database, says "loaded" on standard output, then inserts one row. Exit code
// 0 when the insert succeeded.
//
//   sql_bridge_peer CONFIG_DIR DB VALUE

#include <cstdio>
#include <future>
#include <iostream>

#include "bridges/sql/sql-bridge.h"

namespace {

vitrova::core::Result<nlohmann::json> await(
    const std::function<void(vitrova::bridges::sql::SqlBridge::Done)>& start) {
    std::promise<vitrova::core::Result<nlohmann::json>> answer;
    auto future = answer.get_future();
    start([&answer](vitrova::core::Result<nlohmann::json> result) { answer.set_value(std::move(result)); });
    return future.get();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: sql_bridge_peer CONFIG_DIR DB VALUE\n";
        return 2;
    }
    vitrova::bridges::sql::SqlBridge bridge{argv[1]};
    const std::string db = argv[2];
    auto loaded = await([&](auto done) { bridge.load(db, std::move(done)); });
    if (!loaded) {
        std::cerr << loaded.error().message << '\n';
        return 1;
    }
    std::cout << "loaded" << std::endl;
    auto inserted = await([&](auto done) {
        bridge.execute(db, "INSERT INTO shared (who) VALUES ($1)", nlohmann::json::array({argv[3]}),
                       std::move(done));
    });
    if (!inserted) {
        std::cerr << inserted.error().message << '\n';
        return 1;
    }
    std::cout << "inserted" << std::endl;
    return 0;
}
