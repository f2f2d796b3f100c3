#pragma once

// One open database with the thread that alone uses it: everything sent to a
// connection runs there, one task at a time, in the order it was posted.

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>

#include "bridges/sql/database-name.h"
#include "bridges/sql/sqlite-handles.h"
#include "bridges/sql/statement-budget.h"
#include "core/result.h"
#include "core/worker-threads.h"

namespace vitrova::bridges::sql {

class Connection {
public:
    // Creates the file's missing folders (0700) and the file (0600), opens
    // the database (never through a link), fences it in (connection-defences.h) and sets the busy
    // timeout, so a second process holding a lock makes us wait rather than fail. Each task posted
    // runs its statement within `statement_budget`.
    [[nodiscard]] static core::Result<std::unique_ptr<Connection>> open(
        const std::filesystem::path& location, std::chrono::steady_clock::duration statement_budget);

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&&) = delete;
    Connection& operator=(Connection&&) = delete;
    ~Connection() = default;  // runs what is queued, then closes

    // The task's statement has the connection's time budget, counted from the task's start.
    void post(core::MoveOnlyFunction<void(sqlite3*)> task);

    // On the connection thread, in a task: the error the page gets for its statement's failure.
    [[nodiscard]] core::Error explain(core::Error error) const { return m_budget.explain(std::move(error)); }

    // Closes the database on its thread after the queued tasks, then calls
    // after(); the connection accepts nothing more.
    void close_then(core::MoveOnlyFunction<void()> after);

    [[nodiscard]] bool finished() const noexcept { return m_worker.finished(); }

    // Ends the statement running now, from any thread: it fails as interrupted. Statements queued
    // behind it still run.
    void interrupt();

    // For a page that is gone: ends the running statement, and each queued one at its budget's
    // first check (one too short to reach it still completes), then closes as close_then() does.
    void abandon();

private:
    Connection(DatabaseHandle db, std::chrono::steady_clock::duration statement_budget);

    StatementBudget m_budget;  // the handle's progress handler: before it, so it outlives the handle
    DatabaseHandle m_db;
    std::mutex m_closing;  // held while the handle closes, so an interrupt never meets a closed one
    // One thread, so the tasks run in order; what is queued still runs at exit. Last: joined before
    // the handle above closes.
    core::WorkerThreads m_worker{1, core::WorkerThreads::AtFinish::run_queued};
};

}  // namespace vitrova::bridges::sql
