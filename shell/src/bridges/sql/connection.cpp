/*
 * Opens a database file prepared as private, wraps the handle, fences it in and hands it to one
 * worker thread; every later use goes through that thread. post starts the statement budget before
 * each task, and close_then queues the close behind pending tasks and stops the worker taking
 * more. interrupt and the close share m_closing, so an interrupt from another thread never meets a
 * handle being freed.
 */
#include "bridges/sql/connection.h"

#include <string>
#include <utility>

#include "bridges/sql/connection-defences.h"
#include "core/private-files.h"

namespace vitrova::bridges::sql {
namespace {

constexpr int k_busy_timeout_ms = 5000;

core::Result<std::string> prepare_file(const std::filesystem::path& path) {
    if (core::Result<void> folder = core::make_private_folder(path.parent_path()); !folder) {
        return std::move(folder).error();
    }
    if (core::Result<void> file = core::make_private_file(path); !file) {
        return std::move(file).error();
    }
    return path.string();
}

}  // namespace

core::Result<std::unique_ptr<Connection>> Connection::open(
    const std::filesystem::path& location, std::chrono::steady_clock::duration statement_budget) {
    auto file = prepare_file(location);
    if (!file) {
        return std::move(file).error();
    }
    sqlite3* raw = nullptr;
    // Plain file names only (no SQLITE_OPEN_URI), never through a link: the name comes from the page.
    const int rc =
        sqlite3_open_v2(file.value().c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Wrapped before the check because SQLite can hand back a handle even when opening fails, and
    // that handle still has to be closed; its message is used when there is one.
    DatabaseHandle db{raw};
    if (rc != SQLITE_OK) {
        return core::make_error(core::ErrorCode::database,
                                db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
    }
    if (core::Result<void> fenced = apply_connection_defences(db.get()); !fenced) {
        return std::move(fenced).error();
    }
    sqlite3_busy_timeout(db.get(), k_busy_timeout_ms);
    // Plain new because the constructor is private and make_unique could not call it.
    return std::unique_ptr<Connection>(new Connection(std::move(db), statement_budget));
}

Connection::Connection(DatabaseHandle db, std::chrono::steady_clock::duration statement_budget)
    : m_budget(statement_budget), m_db(std::move(db)) {
    m_budget.install(m_db.get());
}

void Connection::post(core::MoveOnlyFunction<void(sqlite3*)> task) {
    m_worker.post([this, task = std::move(task)] {
        m_budget.start();
        task(m_db.get());
    });
}

void Connection::close_then(core::MoveOnlyFunction<void()> after) {
    m_worker.post([this, after = std::move(after)] {
        {
            const std::scoped_lock lock(m_closing);
            m_db.reset();
        }
        after();
    });
    // The close task is posted before finish, so it runs after every task already queued.
    m_worker.finish();
}

void Connection::abandon() {
    m_budget.stop_all();
    interrupt();
    close_then([] {});
}

void Connection::interrupt() {
    const std::scoped_lock lock(m_closing);
    if (m_db) {
        sqlite3_interrupt(m_db.get());
    }
}

}  // namespace vitrova::bridges::sql
