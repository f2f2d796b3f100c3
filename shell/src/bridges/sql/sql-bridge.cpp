/*
 * Keeps named SQLite connections under one mutex. m_open holds the loaded ones; m_closing holds
 * closed ones whose threads may still be running. load resolves the name, then reuses or opens a
 * connection within the k_most_open and k_most_closing limits. execute and select go through
 * run_on, which posts work to the connection's own thread and answers there. close moves
 * connections to m_closing and answers once all of them have closed. reap_closed frees those whose
 * thread has ended.
 */
#include "bridges/sql/sql-bridge.h"

#include <atomic>
#include <exception>
#include <string>
#include <utility>

#include "bridges/sql/connection.h"
#include "bridges/sql/database-name.h"
#include "bridges/sql/statements.h"

namespace vitrova::bridges::sql {
namespace {

core::Error not_loaded(std::string db) {
    return core::make_error(core::ErrorCode::not_found, "database not loaded: " + std::move(db));
}

// Example: too_many("open databases", 4, "close one first") gives "too many open databases: at
// most 4 at once; close one first".
core::Error too_many(const std::string& what, std::size_t most, const std::string& then) {
    return core::make_error(core::ErrorCode::invalid_argument,
                            "too many " + what + ": at most " + std::to_string(most) + " at once; " + then);
}

}  // namespace

SqlBridge::SqlBridge(std::filesystem::path config_dir, std::chrono::milliseconds statement_budget)
    : m_config_dir(std::move(config_dir)), m_statement_budget(statement_budget) {}

SqlBridge::~SqlBridge() {
    std::map<std::string, std::unique_ptr<Connection>, std::less<>> open;
    std::vector<std::unique_ptr<Connection>> closing;
    {
        const std::scoped_lock lock(m_mutex);
        // The maps are swapped out under the lock, so destroying them, which waits on every
        // connection's queue, happens after m_mutex is released.
        open.swap(m_open);
        closing.swap(m_closing);
    }
    // Destroying each connection runs its queue, closes it and joins its thread.
}

void SqlBridge::load(std::string db, Done done) {
    // The name is resolved before locking. A refused name is answered on the calling thread.
    auto location = resolve_database_name(m_config_dir, db);
    if (!location) {
        done(std::move(location).error());
        return;
    }
    std::unique_lock lock(m_mutex);
    core::Result<Connection*> connection = open_for_load(db, location.value());
    if (!connection) {
        // done is called without m_mutex held.
        lock.unlock();
        done(std::move(connection).error());
        return;
    }
    // The answer goes through the connection's queue, so it comes after any statements already
    // queued there.
    connection.value()->post(
        [name = std::move(db), done = std::move(done)](sqlite3*) { done(nlohmann::json(name)); });
}

core::Result<Connection*> SqlBridge::open_for_load(const std::string& db,
                                                   const std::filesystem::path& location) {
    // An already loaded name is reused even when the limits are reached.
    if (const auto found = m_open.find(db); found != m_open.end()) {
        return found->second.get();
    }
    if (m_open.size() >= k_most_open) {
        return too_many("open databases", k_most_open, "close one first");
    }
    // Connections whose threads have ended are dropped first, so they do not count against
    // k_most_closing.
    reap_closed();
    if (m_closing.size() >= k_most_closing) {
        return too_many("databases still closing", k_most_closing,
                        "try again once their statements have ended");
    }
    // Opened under the lock so that two loads of one name share one connection.
    auto opened = Connection::open(location, m_statement_budget);
    if (!opened) {
        return std::move(opened).error();
    }
    return m_open.emplace(db, std::move(opened).value()).first->second.get();
}

void SqlBridge::execute(std::string db, std::string query, nlohmann::json values, Done done) {
    run_on(
        std::move(db),
        [query = std::move(query), values = std::move(values)](sqlite3* handle) {
            return run_execute(handle, query, values);
        },
        std::move(done));
}

void SqlBridge::select(std::string db, std::string query, nlohmann::json values, Done done, Rows rows) {
    run_on(
        std::move(db),
        [query = std::move(query), values = std::move(values), rows = std::move(rows)](
            sqlite3* handle) mutable { return run_select(handle, query, values, rows ? &rows : nullptr); },
        std::move(done));
}

void SqlBridge::run_on(std::string db, Work work, Done done) {
    std::unique_lock lock(m_mutex);
    const auto found = m_open.find(db);
    if (found == m_open.end()) {
        lock.unlock();
        done(not_loaded(std::move(db)));
        return;
    }
    // Posted under the lock: a close that follows is queued behind this call. The connection
    // outlives the task: its thread is joined before it goes.
    Connection* connection = found->second.get();
    connection->post([connection, work = std::move(work), done = std::move(done)](sqlite3* handle) {
        // This placeholder is always replaced by the work's result or by the caught exception.
        core::Result<nlohmann::json> result = core::make_error(core::ErrorCode::internal, "no result");
        try {
            result = work(handle);
        } catch (const std::exception& error) {
            result = core::make_error(core::ErrorCode::internal, error.what());
        }
        if (!result) {
            // Every failure goes through the connection's explain before being answered.
            result = connection->explain(std::move(result).error());
        }
        done(std::move(result));
    });
}

void SqlBridge::close(std::optional<std::string> db, Done done) {
    std::unique_lock lock(m_mutex);
    // Reaping frees slots in m_closing before more connections are added to it.
    reap_closed();
    std::vector<std::unique_ptr<Connection>> closing;
    if (db) {
        auto found = m_open.find(*db);
        if (found == m_open.end()) {
            lock.unlock();
            done(not_loaded(std::move(*db)));
            return;
        }
        closing.push_back(std::move(found->second));
        m_open.erase(found);
    } else {
        for (auto& [name, connection] : m_open) {
            closing.push_back(std::move(connection));
        }
        m_open.clear();
    }
    // This can only happen when closing all with nothing open, and it answers true at once.
    if (closing.empty()) {
        lock.unlock();
        done(nlohmann::json(true));
        return;
    }
    // Answer once, after the last of them has closed.
    auto left = std::make_shared<std::atomic<std::size_t>>(closing.size());
    auto answer = std::make_shared<Done>(std::move(done));
    for (auto& connection : closing) {
        connection->close_then([left, answer] {
            // Example with two connections: left starts at 2. The first callback's fetch_sub
            // returns 2 and is ignored; the second returns 1 and answers true.
            if (left->fetch_sub(1) == 1) {
                (*answer)(nlohmann::json(true));
            }
        });
        // The connection stays in m_closing until reap_closed finds it finished.
        m_closing.push_back(std::move(connection));
    }
}

void SqlBridge::interrupt_running() {
    const std::scoped_lock lock(m_mutex);
    for (auto& [name, connection] : m_open) {
        connection->interrupt();
    }
    // Closed connections may still be running a statement, so they are interrupted too.
    for (auto& connection : m_closing) {
        connection->interrupt();
    }
}

void SqlBridge::close_all_for_new_page() {
    const std::scoped_lock lock(m_mutex);
    for (auto& [name, connection] : m_open) {
        m_closing.push_back(std::move(connection));
    }
    m_open.clear();
    // abandon reaches every closing connection, those closed earlier included, not only the ones
    // moved here.
    for (auto& connection : m_closing) {
        connection->abandon();
    }
    reap_closed();
}

void SqlBridge::reap_closed() {
    // Only connections whose finished() is true are destroyed. The rest stay in m_closing.
    std::erase_if(m_closing,
                  [](const std::unique_ptr<Connection>& connection) { return connection->finished(); });
}

}  // namespace vitrova::bridges::sql
