/*
 * Runs sql bridge commands the way the page's fetch would reach them, but from the caller's own
 * thread. Each call builds an ipc::Call that looks as if it came from the main window on the local
 * origin, hands it to a router that holds the runtime permission check and the sql bridge's
 * routes, and then blocks on a future. The call returns once the reply has turned the answer into
 * body text. The router's call key and every call's key are the same constant.
 */
#include "bridge-read.h"

#include <future>
#include <memory>

#include "app/bridge-routes.h"
#include "app/configuration.h"
#include "app/permission-check.h"
#include "permissions/runtime-authority.h"

namespace vitrova::bench {

namespace {

// The one value used both as the router's call key and as each call's origin key.
constexpr std::string_view k_call_key = "bench";

ipc::Router make_router(bridges::sql::SqlBridge& sql) {
    return ipc::Router(ipc::RouterParts{
        .trusted_window = std::string(app::k_main_window.label),
        .call_key = ipc::CallKey(std::string(k_call_key)),
        .permission_check = app::permission_check(
            std::make_shared<const permissions::RuntimeAuthority>(permissions::build_runtime_authority())),
        .bridges = {{"sql", app::sql_routes(sql)}},
        .invoke_handler = nullptr,
    });
}

// What the scheme handler's answer carries: the result's JSON text, or the error text.
core::Result<std::string> http_body(const ipc::Answer& answer) {
    // An error answer is passed on unchanged. A value is dumped to JSON text, and a failing dump,
    // such as on a string that is not valid UTF-8, becomes an internal error.
    if (!answer.ok()) {
        return answer.error();
    }
    try {
        return answer.value().dump();
    } catch (const nlohmann::json::exception& error) {
        return core::make_error(core::ErrorCode::internal, error.what());
    }
}

}  // namespace

// m_sql is declared before m_router, so it is built first and make_router gets a constructed
// bridge.
BridgeReader::BridgeReader(std::filesystem::path config_dir)
    : m_sql(std::move(config_dir)), m_router(make_router(m_sql)) {}

core::Result<std::string> BridgeReader::load(std::string_view db) {
    return call("plugin:sql|load", {{"db", db}});
}

core::Result<std::string> BridgeReader::select(std::string_view db, std::string_view query) {
    return call("plugin:sql|select", {{"db", db}, {"query", query}, {"values", nlohmann::json::array()}});
}

core::Result<std::string> BridgeReader::call(std::string command, const nlohmann::json& arguments) {
    // The page's call layer sends the arguments as a JSON body.
    const std::string text = arguments.dump();
    const auto* first = reinterpret_cast<const std::byte*>(text.data());
    // The promise is shared, so the Reply's copy keeps it alive on whichever thread the reply
    // runs.
    auto answered = std::make_shared<std::promise<core::Result<std::string>>>();
    std::future<core::Result<std::string>> body = answered->get_future();
    // Window "main" on the application's own origin, as the scheme handler finds it for the page.
    ipc::Call call;
    call.command = std::move(command);
    call.origin.window_label = std::string(app::k_main_window.label);
    call.origin.webview_label = call.origin.window_label;
    call.origin.local_origin = true;
    call.origin.key = k_call_key;
    call.body.assign(first, first + text.size());
    call.headers.emplace("content-type", "application/json");
    call.reply = ipc::Reply([answered](ipc::Answer answer) { answered->set_value(http_body(answer)); });
    m_router.route(std::move(call));
    // Waits until the reply has set the promise.
    return body.get();
}

}  // namespace vitrova::bench
