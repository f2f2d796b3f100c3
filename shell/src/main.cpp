// Process entry and start-up: the bridges, the dispatcher, the application
// context (built on a thread of its own while the main thread waits), window
// "main", then the event loop until the window closes.

#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/bridge-routes.h"
#include "app/command-table.h"
#include "app/context-thread.h"
#include "app/context.h"
#include "app/folders.h"
#include "app/main-window.h"
#include "app/message-route.h"
#include "app/painting-choice.h"
#include "app/permission-check.h"
#include "app/scheme-handler.h"
#include "assets/embedded-front-end.h"
#include "bridges/dialog/dialog-bridge.h"
#include "bridges/dialog/dialog-parent.h"
#include "bridges/fs/fs-bridge.h"
#include "bridges/fs/writable-scope.h"
#include "bridges/sql/sql-bridge.h"
#include "bridges/window/window-bridge.h"
#include "core/worker-threads.h"
#include "ipc/call-key.h"
#include "ipc/invoke-handler.h"
#include "ipc/router.h"

namespace {

namespace app = vitrova::app;
namespace ipc = vitrova::ipc;
namespace bridges = vitrova::bridges;

constexpr int k_startup_failure = 101;
// The importer fetches one page or photograph at a time; a few more leave room.
constexpr std::size_t k_network_workers = 4;

[[noreturn]] void fail_startup(const std::string& line) {
    std::fprintf(stderr, "vitrova: %s\n", line.c_str());
    std::exit(k_startup_failure);
}

// WebKitWebDriver starts the executable with this set; then, and only then,
// the driver may automate window "main".
bool started_by_web_driver() {
    return g_getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
}

// The fetch commands' settings. Test builds only: the desktop tests shorten
// the time limit, so that a stalled server needs no minute's wait; the
// executable that is installed has no such setting.
vitrova::commands::FetchSettings fetch_settings() {
    vitrova::commands::FetchSettings settings;
#ifdef VITROVA_TEST_FETCH_LIMIT
    if (const char* limit = g_getenv("VITROVA_TEST_FETCH_TIME_LIMIT_MS")) {
        settings.time_limit = std::chrono::milliseconds(std::strtol(limit, nullptr, 10));
    }
#endif
    return settings;
}

// The time a statement of the page may run. Test builds only: the desktop tests shorten it, so
// that an endless statement needs no half-minute wait; the executable that is installed has no
// such setting.
std::chrono::milliseconds statement_budget() {
#ifdef VITROVA_TEST_STATEMENT_BUDGET
    if (const char* budget = g_getenv("VITROVA_TEST_STATEMENT_BUDGET_MS")) {
        return std::chrono::milliseconds(std::strtol(budget, nullptr, 10));
    }
#endif
    return bridges::sql::SqlBridge::k_statement_budget;
}

int run() {
    const app::Painting painting = app::choose_painting();  // first: no other thread runs yet
    const std::filesystem::path config = app::config_folder();

    // The bridges, in the order sql, dialog, file; then the dispatcher, whose
    // tasks (and the file writes) run on the worker pool. The listing fetches
    // have workers of their own: a site that answers slowly holds up only
    // other fetches, never a document being saved.
    bridges::sql::SqlBridge sql(config, statement_budget());
    bridges::fs::WritableScope writable;
    bridges::dialog::DialogBridge dialog(writable);
    // At exit the running tasks end and the queued ones answer with an error as they are dropped.
    vitrova::core::WorkerThreads pool(std::max(4U, std::thread::hardware_concurrency()),
                                      vitrova::core::WorkerThreads::AtFinish::drop_queued);
    vitrova::core::WorkerThreads network_pool(k_network_workers,
                                              vitrova::core::WorkerThreads::AtFinish::drop_queued);
    bridges::fs::FsBridge fs(writable, pool);
    bridges::window::WindowBridge window;
    const ipc::InvokeHandler commands(
        app::application_commands({.config_dir = config, .fetch = fetch_settings()}),
        [&pool](ipc::InvokeHandler::Task task) { pool.post(std::move(task)); },
        [&network_pool](ipc::InvokeHandler::Task task) { network_pool.post(std::move(task)); });

    std::unique_ptr<const app::ApplicationContext> context;
    std::optional<vitrova::core::Error> context_error;
    const vitrova::core::Result<void> thread = app::run_on_new_thread(app::k_context_stack_bytes, [&] {
        auto built = app::build_context(vitrova::assets::embedded_front_end());
        if (built) {
            context = std::move(built).value();
        } else {
            context_error = std::move(built).error();
        }
    });
    if (!thread) {
        fail_startup(thread.error().message);
    }
    if (!context) {
        fail_startup("creating the application context failed: " + context_error->message);
    }

    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        fail_startup("running the application failed: GTK cannot be initialised (no display?)");
    }
    g_set_prgname("vitrova");
    g_set_application_name(std::string(context->identity.product_name).c_str());

    // Made fresh at every start: only the top page's call layer gets it, and every call must carry it.
    vitrova::core::Result<ipc::CallKey> call_key = ipc::CallKey::generate();
    if (!call_key) {
        fail_startup(call_key.error().message);
    }

    const ipc::Router router(ipc::RouterParts{
        .trusted_window = std::string(context->main_window.label),
        .call_key = call_key.value(),
        .permission_check = app::permission_check(context->permissions),
        .bridges = app::bridge_routes({.sql = sql, .dialog = dialog, .fs = fs, .window = window}),
        .invoke_handler = &commands,
    });

    app::SchemeHandler scheme_handler(context->files, router);
    // A new page load ends the statements and closes the databases the page before it left.
    app::MessageRoute message_route(router, call_key.value(), [&sql] { sql.close_all_for_new_page(); });
    auto main_window = app::MainWindow::create(app::MainWindow::Options{
        .context = *context,
        .scheme_handler = scheme_handler,
        .message_route = message_route,
        .call_key = call_key.value().text(),
        .automation = started_by_web_driver(),
        .painting = painting,
    });
    if (!main_window) {
        fail_startup("setting up the application failed: " + main_window.error().message);
    }
    bridges::dialog::set_dialog_parent(dialog, main_window.value()->window());
    window.add_window(std::string(context->main_window.label),
                      [&shown = *main_window.value()](bool fullscreen) { shown.set_fullscreen(fullscreen); });

    gtk_main();
    // The window is gone: nobody waits for a statement still running.
    sql.interrupt_running();
    return 0;
}

}  // namespace

int main() {
    return run();
}
