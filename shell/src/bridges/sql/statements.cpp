#include "bridges/sql/statements.h"

#include <climits>
#include <cstdint>

#include "bridges/sql/parameter-binding.h"
#include "bridges/sql/row-texts.h"
#include "bridges/sql/sqlite-handles.h"
#include "bridges/sql/statement-authorizer.h"

namespace vitrova::bridges::sql {
namespace {

core::Error sqlite_error(sqlite3* db) {
    return core::make_error(core::ErrorCode::database, sqlite3_errmsg(db));
}

// True when only blanks, "--" comments and "/* */" comments are left.
bool only_blanks_and_comments(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == ';') {
            ++at;
        } else if (text.substr(at, 2) == "--") {
            const std::size_t end = text.find('\n', at);
            at = end == std::string_view::npos ? text.size() : end + 1;
        } else if (text.substr(at, 2) == "/*") {
            const std::size_t end = text.find("*/", at + 2);
            at = end == std::string_view::npos ? text.size() : end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// The page sends one statement per call. A text with more is refused before
// anything runs: running the first alone would drop the rest silently, and
// running them all could leave the first ones applied when a later one fails.
core::Result<StatementHandle> prepare_one(sqlite3* db, std::string_view query) {
    if (query.size() > static_cast<std::size_t>(INT_MAX)) {
        return core::make_error(core::ErrorCode::invalid_argument, "query too long");
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // No virtual table either: the table-valued PRAGMA functions and FTS3 are virtual tables.
    const int rc = sqlite3_prepare_v3(db, query.data(), static_cast<int>(query.size()),
                                      SQLITE_PREPARE_NO_VTAB, &raw, &tail);
    StatementHandle statement{raw};
    if (rc != SQLITE_OK) {
        return sqlite_error(db);
    }
    const auto consumed = static_cast<std::size_t>(tail - query.data());
    if (!only_blanks_and_comments(query.substr(consumed))) {
        return core::make_error(core::ErrorCode::invalid_argument, "a query may hold only one statement");
    }
    return statement;
}

// Steps to the end, handing each row to on_row, which may stop it with an error. Null statement (a
// query of only blanks or comments) has nothing to step.
template <typename OnRow>
core::Result<void> step_all(sqlite3* db, sqlite3_stmt* statement, OnRow&& on_row) {
    if (statement == nullptr) {
        return {};
    }
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) {
            return {};
        }
        if (rc != SQLITE_ROW) {
            return sqlite_error(db);
        }
        if (core::Result<void> taken = on_row(statement); !taken) {
            return taken;
        }
    }
}

// The authorizer knows the facts of this statement's text while it is compiled and stepped (SQLite
// compiles it again in a step when the schema changed); afterwards only the ordinary actions pass.
class AuthorizedStatement {
public:
    AuthorizedStatement(sqlite3* db, std::string_view query) : m_db(db), m_facts(statement_facts(query)) {
        sqlite3_set_authorizer(m_db, statement_authorizer, &m_facts);
    }
    ~AuthorizedStatement() { sqlite3_set_authorizer(m_db, statement_authorizer, nullptr); }
    // Once compiled: whether the statement is of an allowed kind at all.
    [[nodiscard]] bool kind_allowed() const noexcept { return m_facts.kind_allowed; }
    AuthorizedStatement(const AuthorizedStatement&) = delete;
    AuthorizedStatement& operator=(const AuthorizedStatement&) = delete;
    AuthorizedStatement(AuthorizedStatement&&) = delete;
    AuthorizedStatement& operator=(AuthorizedStatement&&) = delete;

private:
    sqlite3* m_db;
    StatementFacts m_facts;
};

core::Result<StatementHandle> prepare_and_bind(sqlite3* db, const AuthorizedStatement& authorized,
                                               std::string_view query, const nlohmann::json& values) {
    auto statement = prepare_one(db, query);
    if (!statement) {
        return statement;
    }
    if (statement.value() && !authorized.kind_allowed()) {
        return core::make_error(core::ErrorCode::database, "not authorized");
    }
    if (statement.value()) {
        if (auto bound = bind_parameters(statement.value().get(), values); !bound) {
            return bound.error();
        }
    }
    return statement;
}

}  // namespace

core::Result<nlohmann::json> run_execute(sqlite3* db, std::string_view query, const nlohmann::json& values) {
    const AuthorizedStatement authorized(db, query);
    auto statement = prepare_and_bind(db, authorized, query, values);
    if (!statement) {
        return std::move(statement).error();
    }
    // The difference of the totals, because sqlite3_changes keeps the count of
    // an earlier statement when this one is not an INSERT, UPDATE or DELETE.
    const std::int64_t before = sqlite3_total_changes64(db);
    if (auto done = step_all(db, statement.value().get(), [](sqlite3_stmt*) { return core::Result<void>(); });
        !done) {
        return done.error();
    }
    const std::int64_t changed = sqlite3_total_changes64(db) - before;
    return nlohmann::json::array({changed, static_cast<std::int64_t>(sqlite3_last_insert_rowid(db))});
}

core::Result<nlohmann::json> run_select(sqlite3* db, std::string_view query, const nlohmann::json& values,
                                        RowSink* sink, std::size_t limit_bytes) {
    const AuthorizedStatement authorized(db, query);
    auto statement = prepare_and_bind(db, authorized, query, values);
    if (!statement) {
        return std::move(statement).error();
    }
    if (!statement.value()) {
        return nlohmann::json::array();
    }
    core::Result<RowTexts> texts = RowTexts::of(statement.value().get(), limit_bytes);
    if (!texts) {
        return std::move(texts).error();
    }
    std::vector<ipc::ElementText> rows;
    auto done = step_all(db, statement.value().get(), [&](sqlite3_stmt* s) -> core::Result<void> {
        core::Result<ipc::ElementText> row = texts.value().next(s);
        if (!row) {
            return std::move(row).error();
        }
        if (sink != nullptr) {
            (*sink)(std::move(row).value());
        } else {
            rows.push_back(std::move(row).value());
        }
        return {};
    });
    if (!done) {
        return done.error();
    }
    return nlohmann::json::parse(ipc::join_elements(std::move(rows)));
}

}  // namespace vitrova::bridges::sql
