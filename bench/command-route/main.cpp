// Command route: the records of the start-up load (500 records with four photos of about 100 KB
// each) from plugin:sql|select to parsed rows in a web view's page, through the shell's own call
// layer, message route and web-process extension, and through a custom-scheme fetch as the calls
// went before; against a
// plain sqlite3 read of the same rows with their JSON encoding. Beside them, the longest the page's
// thread was held while the rows came in through the message route, against the 100 ms within
// which the page must answer the user. Prints rows for bench/run (details on standard error); exits
// 0 unless it could not measure: times are never judged here.
//
// Arguments: [records (500)] [counted rounds (3)]. Needs a display (bench/run's cases give it one).

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "../record-load/plain-read.h"
#include "../record-load/record-fixture.h"
#include "../record-load/scratch-folder.h"
#include "app/configuration.h"
#include "app/message-route.h"
#include "app/page-scripts.h"
#include "app/permission-check.h"
#include "app/scheme-handler.h"
#include "assets/embedded-files.h"
#include "bridges/sql/sql-bridge.h"
#include "gtk/object-ptr.h"
#include "gtk/webkit-ptr.h"
#include "ipc/call-key.h"
#include "ipc/router.h"
#include "permissions/runtime-authority.h"

namespace {

namespace app = vitrova::app;
namespace bench = vitrova::bench;
namespace core = vitrova::core;
namespace gtk = vitrova::gtk;
namespace ipc = vitrova::ipc;

// The fixture's file name inside the scratch folder. The page's script asks for
// 'sqlite:vitrova.db', the same name, and the bridge is given this folder.
constexpr const char* k_database_file = "vitrova.db";

// Sorts its own copy, so the caller's figures keep their order. An odd count gives the middle
// value; an even count gives the mean of the two middle ones, so {3, 1, 2, 4} sorts to {1, 2, 3,
// 4} and gives 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The page: each route timed from the call to the parsed rows, with a heartbeat that notes the
// longest gap between its beats meanwhile. Results go to the "bench" message handler.
std::string bench_script(std::string_view key, std::string_view query) {
    // The key and query go in through nlohmann::json, so quotes and backslashes in the SQL still
    // make a valid object literal. In the script, the scheme route throws the text of any non-200
    // answer. The heartbeat ticks every 5 ms, and its gap is taken once more after the await, so a
    // hold at the very end counts. The load call at the bottom posts the ready report, which
    // starts the rounds.
    const nlohmann::json settings{{"key", key}, {"query", query}};
    return "const settings = " + settings.dump() + R"js(;
const ipc = window.__VITROVA_IPC__;
const args = { db: 'sqlite:vitrova.db', query: settings.query, values: [] };
const routes = {
  messages: () => ipc.invoke('plugin:sql|select', args),
  scheme: async () => {
    const response = await fetch('vitrova://localhost/__ipc/' + encodeURIComponent('plugin:sql|select'), {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'x-vitrova-key': settings.key },
      body: JSON.stringify(args),
    });
    const text = await response.text();
    if (response.status !== 200) throw text;
    return JSON.parse(text);
  },
};
const report = (value) => window.webkit.messageHandlers.bench.postMessage(JSON.stringify(value));
window.runRoute = async (name) => {
  try {
    let longest = 0;
    let last = performance.now();
    const beat = setInterval(() => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
    }, 5);
    const start = performance.now();
    const rows = await routes[name]();
    const took = performance.now() - start;
    clearInterval(beat);
    longest = Math.max(longest, performance.now() - last);
    report({ route: name, took, longest, rows: rows.length });
  } catch (error) {
    report({ route: name, error: String(error) });
  }
};
ipc.invoke('plugin:sql|load', { db: args.db }).then(
  () => report({ ready: true }), (error) => report({ error: String(error) }));
)js";
}

// Milliseconds per counted round, with the warm-up left out. longest_hold gets one entry per
// counted messages run, beside messages.
struct Figures {
    std::vector<double> messages;
    std::vector<double> scheme;
    std::vector<double> plain;
    std::vector<double> longest_hold;
};

// Runs the rounds: a warm-up of each, then every counted round in an order that alternates.
class Rounds {
public:
    // Builds every step up front: rounds + 1 groups of three, so 3 rounds make 12 steps. The
    // reader is held by reference and must outlive this object.
    Rounds(WebKitWebView* view, const bench::PlainReader& plain, std::string query, int rounds)
        : m_view(view), m_plain(plain), m_query(std::move(query)), m_rounds(rounds) {
        // Round 0 is the warm-up; from round 1 on the order alternates.
        for (int round = 0; round <= m_rounds; ++round) {
            // Even rounds (the warm-up 0, then 2, and so on) run messages, plain, scheme; odd
            // rounds run scheme, plain, messages. No route therefore always follows the same one.
            const bool flip = round % 2 == 1;
            for (const char* step : flip ? std::vector<const char*>{"scheme", "plain", "messages"}
                                         : std::vector<const char*>{"messages", "plain", "scheme"}) {
                m_steps.push_back({round, step});
            }
        }
    }

    // Takes each parsed report posted by the page. Any report with "error" ends the run. A route
    // report is logged and, after the warm-up, kept. The ready report has neither key, so it only
    // falls through to next(), which starts the first step.
    void on_report(const nlohmann::json& report) {
        if (report.contains("error")) {
            fail(report.at("error").get<std::string>());
            return;
        }
        if (report.contains("route")) {
            const double took = report.at("took").get<double>();
            const double longest = report.at("longest").get<double>();
            // m_next has already passed the step that ran, so m_next - 1 is the step this report
            // answers. This holds because at most one page step is in flight at a time.
            std::fprintf(stderr, "command route: round %d: %s %.0f ms (%d rows), longest hold %.0f ms\n",
                         m_steps[m_next - 1].round, report.at("route").get<std::string>().c_str(), took,
                         report.at("rows").get<int>(), longest);
            if (m_steps[m_next - 1].round > 0) {
                // Any route but "messages" is counted as scheme, since the page is only asked for
                // these two.
                if (report.at("route") == "messages") {
                    m_figures.messages.push_back(took);
                    m_figures.longest_hold.push_back(longest);
                } else {
                    m_figures.scheme.push_back(took);
                }
            }
        }
        next();
    }

    // Runs plain reads right here, one after another, until a step needs the page. That step is
    // started with evaluate_javascript, and control goes back to the main loop until on_report
    // calls next() again. When no step is left, the main loop is quit.
    void next() {
        while (m_next < m_steps.size()) {
            const Step step = m_steps[m_next++];
            if (std::string_view(step.name) != "plain") {
                const std::string call = std::string("runRoute('") + step.name + "')";
                // The evaluation's own result is not read; the outcome comes back only through the
                // page's report.
                webkit_web_view_evaluate_javascript(m_view, call.c_str(), -1, nullptr, nullptr, nullptr,
                                                    nullptr, nullptr);
                return;
            }
            // Times the select alone on steady_clock, which covers the sqlite read and the JSON
            // encoding, in milliseconds.
            const auto start = std::chrono::steady_clock::now();
            const core::Result<std::string> rows = m_plain.select(m_query);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            if (!rows) {
                fail(rows.error().message);
                return;
            }
            std::fprintf(stderr, "command route: round %d: plain read %.0f ms (%.0f MB)\n", step.round,
                         took.count(), static_cast<double>(rows.value().size()) / 1e6);
            if (step.round > 0) {
                m_figures.plain.push_back(took.count());
            }
        }
        // Reached only after every step has run without failure.
        gtk_main_quit();
    }

    [[nodiscard]] const std::optional<std::string>& failure() const noexcept { return m_failure; }
    [[nodiscard]] const Figures& figures() const noexcept { return m_figures; }

private:
    struct Step {
        int round;
        const char* name;
    };

    // Keeps the reason and leaves the main loop; run() reads it through failure() once gtk_main
    // returns.
    void fail(std::string why) {
        m_failure = std::move(why);
        gtk_main_quit();
    }

    WebKitWebView* m_view;
    const bench::PlainReader& m_plain;
    std::string m_query;
    int m_rounds;
    std::vector<Step> m_steps;
    std::size_t m_next{0};
    Figures m_figures;
    std::optional<std::string> m_failure;
};

// Every failure in run() prints its reason and returns 1, which main passes on as the exit status.
int could_not_measure(const std::string& why) {
    std::fprintf(stderr, "command route: could not measure: %s\n", why.c_str());
    return 1;
}

int run(std::size_t records, int rounds) {
    // Holds the database for the whole run; an empty path means no folder could be made.
    const bench::ScratchFolder folder;
    if (folder.path().empty()) {
        return could_not_measure("no scratch folder");
    }
    const std::filesystem::path file = folder.path() / k_database_file;
    // Four photos of 100,000 bytes per record, so 500 records carry about 200 MB of photo data.
    const bench::FixtureSize size{.records = records, .photos_per_record = 4, .photo_bytes = 100'000};
    if (std::string failed = bench::write_record_fixture(file, size); !failed.empty()) {
        return could_not_measure(failed);
    }
    core::Result<bench::PlainReader> plain = bench::PlainReader::open(file);
    if (!plain) {
        return could_not_measure(plain.error().message);
    }
    if (gtk_init_check(nullptr, nullptr) == FALSE) {
        return could_not_measure("GTK cannot be initialised (no display?)");
    }

    // A fresh key for each run. The router, the message route, the extension and both page scripts
    // all get this same key.
    core::Result<ipc::CallKey> key = ipc::CallKey::generate();
    if (!key) {
        return could_not_measure(key.error().message);
    }
    vitrova::bridges::sql::SqlBridge sql(folder.path());
    // The "sql" entry captures the bridge by reference. The bridge was declared earlier, so as a
    // local it is destroyed after the router.
    const ipc::Router router(ipc::RouterParts{
        .trusted_window = std::string(app::k_main_window.label),
        .call_key = key.value(),
        .permission_check =
            app::permission_check(std::make_shared<const vitrova::permissions::RuntimeAuthority>(
                vitrova::permissions::build_runtime_authority())),
        .bridges = {{"sql", [&sql](std::string_view command,
                                   ipc::Call call) { sql.handle(command, std::move(call)); }}},
        .invoke_handler = nullptr,
    });
    // An empty table: the page comes from load_html, and its fetches only use the __ipc path.
    const vitrova::assets::EmbeddedFiles no_files(vitrova::assets::EmbeddedTable{});
    app::SchemeHandler scheme(no_files, router);
    // VITROVA_BENCH_SHARED_FROM_BYTES, VITROVA_BENCH_SHARED_PIECE_BYTES and
    // VITROVA_BENCH_SHARED_BATCH_BYTES try other sizes than the shell's: where answers start to be
    // shared, of their pieces and of their batches.
    const auto size_from = [](const char* name, std::size_t otherwise) {
        const char* value = g_getenv(name);
        // An unset variable keeps the shell's own size.
        return value != nullptr ? std::stoul(value) : otherwise;
    };
    app::MessageRoute::Sizes sizes;
    sizes.shared = {
        .shared_from = size_from("VITROVA_BENCH_SHARED_FROM_BYTES", app::MessageRoute::k_shared_from_bytes),
        .piece_bytes = size_from("VITROVA_BENCH_SHARED_PIECE_BYTES", app::MessageRoute::k_shared_piece_bytes),
        .batch_bytes = size_from("VITROVA_BENCH_SHARED_BATCH_BYTES", app::MessageRoute::k_shared_batch_bytes)};
    app::MessageRoute route(router, key.value(), sizes);

    // An ephemeral context, so no site data is kept on disk between runs.
    const gtk::ObjectPtr<WebKitWebContext> context = gtk::adopt(webkit_web_context_new_ephemeral());
    // The shell's web-process extension from the bench build, as the application finds it beside
    // itself; VITROVA_BENCH_NO_EXTENSION leaves it out, so that every answer comes whole.
    if (g_getenv("VITROVA_BENCH_NO_EXTENSION") == nullptr) {
        // Found from the executable's real path through /proc/self/exe, as a shell/web-extensions
        // folder beside it.
        const std::filesystem::path extensions =
            std::filesystem::read_symlink("/proc/self/exe").parent_path() / "shell" / "web-extensions";
        webkit_web_context_set_web_extensions_directory(context.get(), extensions.c_str());
        // The extension is handed the call key as a string GVariant when it starts.
        webkit_web_context_set_web_extensions_initialization_user_data(
            context.get(), g_variant_new_string(std::string(key.value().text()).c_str()));
    }
    // Registered before the view is made, so the page's first fetch on the scheme has a handler.
    scheme.register_on(context.get());
    const gtk::ObjectPtr<WebKitUserContentManager> content = gtk::adopt(webkit_user_content_manager_new());
    const std::string query = bench::select_records_statement();
    // Both scripts are injected at document end, in this order, so window.__VITROVA_IPC__ is set
    // before the bench script reads it.
    for (const std::string& source :
         {app::call_layer_script(key.value().text()), bench_script(key.value().text(), query)}) {
        const gtk::UserScriptPtr script(
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr));
        webkit_user_content_manager_add_script(content.get(), script.get());
    }
    const gtk::ObjectPtr<WebKitWebView> view = gtk::retain(WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(), "user-content-manager", content.get(), nullptr)));
    // Built before the handler is connected, since the handler gets its address. No step runs
    // until the page's ready report arrives.
    Rounds steps(view.get(), plain.value(), query, rounds);
    g_signal_connect(
        content.get(), "script-message-received::bench",
        G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
            const gtk::TextPtr text(jsc_value_to_string(webkit_javascript_result_get_js_value(result)));
            static_cast<Rounds*>(data)->on_report(nlohmann::json::parse(text.get()));
        }),
        &steps);
    // Registering the name is what makes window.webkit.messageHandlers.bench exist in the page.
    webkit_user_content_manager_register_script_message_handler(content.get(), "bench");
    scheme.set_main_view(view.get());
    route.attach(view.get());

    // An offscreen window gives the view a size and a realised widget, with nothing shown on
    // screen.
    GtkWidget* window = gtk_offscreen_window_new();
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view.get()));
    gtk_widget_show_all(window);
    webkit_web_view_load_html(view.get(), "<!doctype html><title>bench</title><p>bench</p>",
                              "vitrova://localhost/bench.html");
    // Returns when next() runs out of steps or fail() quits.
    gtk_main();
    gtk_widget_destroy(window);

    if (steps.failure()) {
        return could_not_measure(*steps.failure());
    }
    const Figures& figures = steps.figures();
    // The plain median is the reference column on both timing rows.
    const double plain_median = median(figures.plain);
    // Tab-separated: label, measured median, reference, unit and a last column. The hold row uses
    // a fixed 100 ms as its reference, with 1 in the last column.
    std::printf(
        "command route: %zu records from plugin:sql|select to parsed rows in the page (median of "
        "%d)\t%.1f\t%.1f\tms\t-\n",
        records, rounds, median(figures.messages), plain_median);
    std::printf("the same through a custom-scheme fetch (the route before)\t%.1f\t%.1f\tms\t-\n",
                median(figures.scheme), plain_median);
    std::printf("longest the page's thread was held while those rows came in\t%.1f\t100.0\tms\t1\n",
                median(figures.longest_hold));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Both counts are at least 1; atoi gives 0 for text that is not a number, so "abc" becomes 1.
    const std::size_t records = argc > 1 ? static_cast<std::size_t>(std::max(1, std::atoi(argv[1]))) : 500;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    return run(records, rounds);
}
