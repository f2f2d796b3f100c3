#include "bridges/sql/connection.h"

#include <string>
#include <utility>

#include "core/private-files.h"

namespace vitrova::bridges::sql {
namespace {

constexpr int k_busy_timeout_ms = 5000;

core::Result<std::string> prepare_file(const DatabaseLocation& location) {
    if (std::holds_alternative<InMemory>(location)) {
        return std::string(":memory:");
    }
    const auto& path = std::get<std::filesystem::path>(location);
    if (core::Result<void> folder = core::make_private_folder(path.parent_path()); !folder) {
        return std::move(folder).error();
    }
    if (core::Result<void> file = core::make_private_file(path); !file) {
        return std::move(file).error();
    }
    return path.string();
}

// The page may not reach files beside its own databases: ATTACH (and VACUUM
// INTO, which attaches its target) could create a database anywhere the user
// can write, past the check of database names.
int refuse_attach(void* /*unused*/, int action, const char* /*file*/, const char* /*unused*/,
                  const char* /*unused*/, const char* /*unused*/) {
    return action == SQLITE_ATTACH ? SQLITE_DENY : SQLITE_OK;
}

}  // namespace

core::Result<std::unique_ptr<Connection>> Connection::open(const DatabaseLocation& location) {
    auto file = prepare_file(location);
    if (!file) {
        return std::move(file).error();
    }
    sqlite3* raw = nullptr;
    // Plain file names only (no SQLITE_OPEN_URI): the name comes from the page.
    const int rc =
        sqlite3_open_v2(file.value().c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DatabaseHandle db{raw};
    if (rc != SQLITE_OK) {
        return core::make_error(core::ErrorCode::database,
                                db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc));
    }
    sqlite3_busy_timeout(db.get(), k_busy_timeout_ms);
    sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(db.get(), refuse_attach, nullptr);
    return std::unique_ptr<Connection>(new Connection(std::move(db)));
}

Connection::Connection(DatabaseHandle db) : m_db(std::move(db)) {}

void Connection::post(core::MoveOnlyFunction<void(sqlite3*)> task) {
    m_worker.post([this, task = std::move(task)] { task(m_db.get()); });
}

void Connection::close_then(core::MoveOnlyFunction<void()> after) {
    m_worker.post([this, after = std::move(after)] {
        m_db.reset();
        after();
    });
    m_worker.finish();
}

}  // namespace vitrova::bridges::sql
