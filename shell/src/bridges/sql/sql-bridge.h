#pragma once

// The sql bridge: databases the page opens by name ("sqlite:NAME", a file in
// the configuration folder), each with one connection on a thread of its own,
// so statements run in the order of the calls and a transaction begun in one
// call goes on in the next. The page holds few databases, each statement has a
// time budget, and a new page load ends what the page before it left open.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/move-only-function.h"
#include "core/result.h"
#include "ipc/call.h"
#include "ipc/element-text.h"

struct sqlite3;  // as sqlite3.h declares it; the header itself stays out of here

namespace vitrova::bridges::sql {

class Connection;

class SqlBridge {
public:
    // Done is called exactly once: on the database's connection thread, or on
    // the calling thread when the call fails before reaching a connection (a
    // refused name, a database not loaded). It must not destroy the bridge.
    using Done = core::MoveOnlyFunction<void(core::Result<nlohmann::json>)>;

    // The application keeps one database open; a few more leave room for a page that moves its
    // records to another, while a page that loads name after name holds no more threads and
    // descriptors than that.
    static constexpr std::size_t k_most_open = 4;
    // Closed ones whose thread has not ended yet (a statement still running, a queue still draining):
    // loads wait for them beyond this many, so threads stay bounded whatever the page asks, and a
    // new page still finds room while the last one's connections end.
    static constexpr std::size_t k_most_closing = 2 * k_most_open;
    // The record store's longest statement, the read of all 2,000 records of four photos, took
    // 11.6 s on an 8-core virtual machine (bench/statement-time); a slow machine may take several
    // times that. Two minutes stops an endless statement without ever stopping the store.
    static constexpr std::chrono::milliseconds k_statement_budget{120'000};

    explicit SqlBridge(std::filesystem::path config_dir,
                       std::chrono::milliseconds statement_budget = k_statement_budget);
    ~SqlBridge();  // runs what is queued, closes every connection, joins the threads
    SqlBridge(const SqlBridge&) = delete;
    SqlBridge& operator=(const SqlBridge&) = delete;
    SqlBridge(SqlBridge&&) = delete;
    SqlBridge& operator=(SqlBridge&&) = delete;

    // The bridge's entry point: load, execute, select and close, each with its
    // arguments read first (sql-commands.cpp).
    void handle(std::string_view command, ipc::Call call);

    // Opens the database (folders and file created when missing) or reuses
    // the open one; answers the name as given.
    void load(std::string db, Done done);
    // Answers [rows changed, last inserted row id].
    void execute(std::string db, std::string query, nlohmann::json values, Done done);
    // Answers an array of row objects keyed by column name or alias; with `rows`, each row goes
    // there as it is read (on the connection thread, before `done`) and `done` gets an empty array.
    using Rows = core::MoveOnlyFunction<void(ipc::ElementText)>;
    void select(std::string db, std::string query, nlohmann::json values, Done done, Rows rows = nullptr);
    // Closes one database, or all with nullopt; answers true.
    void close(std::optional<std::string> db, Done done);
    // Ends the statement each connection runs now (it answers that it was interrupted), so that a
    // closed window does not wait for a statement that would run for long; what is queued still runs.
    void interrupt_running();
    // The page went (the web view started loading another document, a reload included): every
    // connection stops its running statement and those queued (each answers that it was
    // interrupted, unless too short to be stopped) and closes on its own thread; the next load
    // opens a fresh one.
    void close_all_for_new_page();

private:
    using Work = core::MoveOnlyFunction<core::Result<nlohmann::json>(sqlite3*)>;
    void run_on(std::string db, Work work, Done done);
    void reap_closed();  // needs m_mutex
    // Opens the named database for load unless the limits say no; needs m_mutex.
    [[nodiscard]] core::Result<Connection*> open_for_load(const std::string& db,
                                                          const std::filesystem::path& location);

    std::filesystem::path m_config_dir;
    std::chrono::milliseconds m_statement_budget;
    std::mutex m_mutex;
    std::map<std::string, std::unique_ptr<Connection>, std::less<>> m_open;
    // Closed, or closing after their queue: kept until their thread has ended.
    std::vector<std::unique_ptr<Connection>> m_closing;
};

}  // namespace vitrova::bridges::sql
