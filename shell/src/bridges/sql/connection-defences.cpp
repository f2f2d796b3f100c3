#include "bridges/sql/connection-defences.h"

#include <string>

#include "bridges/sql/statement-authorizer.h"

namespace vitrova::bridges::sql {
namespace {

struct Switch {
    int option;
    int value;
    const char* name;
};

// Defensive mode (no writable schema, no raw page edits), no extensions, no FTS3 tokenizer from SQL,
// no functions of the schema run with the page's rights, no triggers and no views.
constexpr Switch k_switches[] = {
    {SQLITE_DBCONFIG_DEFENSIVE, 1, "defensive"},
    {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, "load_extension"},
    {SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, "fts3_tokenizer"},
    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, "trusted_schema"},
    {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, "triggers"},
    {SQLITE_DBCONFIG_ENABLE_VIEW, 0, "views"},
};

struct Limit {
    int id;
    int value;
};

// Well above what the record store's statements need (thirty columns and parameters, no nesting
// worth the name, statements of a few kilobytes with their values bound), far below SQLite's own.
constexpr Limit k_limits[] = {
    {SQLITE_LIMIT_LENGTH, k_longest_value},
    {SQLITE_LIMIT_SQL_LENGTH, 1'000'000},
    {SQLITE_LIMIT_COLUMN, 200},
    {SQLITE_LIMIT_EXPR_DEPTH, 100},
    {SQLITE_LIMIT_COMPOUND_SELECT, 10},
    {SQLITE_LIMIT_VDBE_OP, 1'000'000},
    {SQLITE_LIMIT_FUNCTION_ARG, 16},
    {SQLITE_LIMIT_ATTACHED, 0},
    {SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1000},
    {SQLITE_LIMIT_VARIABLE_NUMBER, 200},
    {SQLITE_LIMIT_TRIGGER_DEPTH, 1},
    {SQLITE_LIMIT_WORKER_THREADS, 0},
};

}  // namespace

core::Result<void> apply_connection_defences(sqlite3* db) {
    for (const Switch& option : k_switches) {
        int now = -1;
        if (sqlite3_db_config(db, option.option, option.value, &now) != SQLITE_OK || now != option.value) {
            return core::make_error(core::ErrorCode::database,
                                    std::string("the database refused the setting ") + option.name);
        }
    }
    for (const Limit& limit : k_limits) {
        sqlite3_limit(db, limit.id, limit.value);
    }
    // Null user data: outside a statement of the page only the ordinary actions pass.
    if (sqlite3_set_authorizer(db, statement_authorizer, nullptr) != SQLITE_OK) {
        return core::make_error(core::ErrorCode::database, sqlite3_errmsg(db));
    }
    return {};
}

}  // namespace vitrova::bridges::sql
