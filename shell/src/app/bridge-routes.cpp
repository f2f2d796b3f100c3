/*
 * Builds the router's table from the four bridges, each name mapped to a handler that forwards
 * command and call to that bridge's handle, holding the bridge by reference only.
 */
#include "app/bridge-routes.h"

namespace vitrova::app {

namespace {

template <typename Bridge>
ipc::BridgeHandler route_to(Bridge& bridge) {
    return [&bridge](std::string_view command, ipc::Call call) { bridge.handle(command, std::move(call)); };
}

}  // namespace

std::map<std::string, ipc::BridgeHandler, std::less<>> bridge_routes(const Bridges& bridges) {
    return {
        {"sql", route_to(bridges.sql)},
        {"dialog", route_to(bridges.dialog)},
        {"fs", route_to(bridges.fs)},
        {"window", route_to(bridges.window)},
    };
}

}  // namespace vitrova::app
