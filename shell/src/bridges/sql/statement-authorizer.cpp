#include "bridges/sql/statement-authorizer.h"

#include <algorithm>
#include <array>

#include "core/ascii.h"

namespace vitrova::bridges::sql {
namespace {

// SQLite's ordinary scalar, aggregate and date functions: none of them reaches past the values
// it is given. Left out on purpose: load_extension, fts3_tokenizer, the sqlite_* functions and
// everything an extension or a virtual table adds.
// clang-format off
constexpr std::array<std::string_view, 58> k_core_functions = {
    "abs", "avg", "changes", "char", "coalesce", "concat", "concat_ws", "count", "current_date",
    "current_time", "current_timestamp", "date", "datetime", "format", "glob", "group_concat", "hex",
    "ifnull", "iif", "instr", "julianday", "last_insert_rowid", "length", "like", "likelihood", "likely",
    "lower", "ltrim", "max", "min", "nullif", "octet_length", "printf", "quote", "random", "randomblob",
    "replace", "round", "rtrim", "sign", "soundex", "strftime", "string_agg", "substr", "substring", "sum",
    "time", "timediff", "total", "total_changes", "trim", "typeof", "unhex", "unicode", "unixepoch",
    "unlikely", "upper", "zeroblob",
};
// clang-format on

bool is_core_function(const char* name) {
    if (name == nullptr) {
        return false;
    }
    const std::string_view wanted{name};
    const auto same = [wanted](std::string_view known) {
        return core::equal_ignoring_ascii_case(known, wanted);
    };
    return std::ranges::any_of(k_core_functions, same);
}

bool is_main(const char* database) {
    return database != nullptr && std::string_view{database} == "main";
}

// SQLite's own tables (the schema, sequences, statistics) and automatic indexes.
bool is_internal(const char* table) {
    return table == nullptr || core::starts_with_ignoring_ascii_case(table, "sqlite_");
}

bool is_schema_table(const char* table) {
    return table != nullptr && (core::equal_ignoring_ascii_case(table, "sqlite_master") ||
                                core::equal_ignoring_ascii_case(table, "sqlite_schema"));
}

// A row action on `table` of the main database: the page's own tables, and the schema table while the
// statement makes or widens a table (SQLite writes the new definition there itself).
bool may_touch(const StatementFacts* facts, const char* table, const char* database) {
    if (!is_main(database)) {
        return false;
    }
    if (!is_internal(table)) {
        return true;
    }
    return facts != nullptr && facts->changes_schema && is_schema_table(table);
}

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_name_character(char c, bool first) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (!first && c >= '0' && c <= '9');
}

// Takes `word` (any letter case) followed by at least one blank off the front of `text`.
bool take_word(std::string_view& text, std::string_view word) {
    if (!core::starts_with_ignoring_ascii_case(text, word) || text.size() == word.size() ||
        !is_blank(text[word.size()])) {
        return false;
    }
    text.remove_prefix(word.size());
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    return true;
}

// Takes a plain name (letters, digits, "_"; no quotes, no schema) and the blanks after it.
bool take_plain_name(std::string_view& text) {
    std::size_t length = 0;
    while (length < text.size() && is_name_character(text[length], length == 0)) {
        ++length;
    }
    if (length == 0 || length == text.size() || !is_blank(text[length])) {
        return false;
    }
    text.remove_prefix(length);
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    return true;
}

// The actions that name what a statement is, as against what it reads or calls on the way.
bool is_statement_kind(int action) {
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_TRANSACTION:
        case SQLITE_CREATE_TABLE:
        case SQLITE_ALTER_TABLE:
        case SQLITE_INSERT:
        case SQLITE_DELETE:
            return true;
        default:
            return false;
    }
}

}  // namespace

StatementFacts statement_facts(std::string_view query) noexcept {
    while (!query.empty() && is_blank(query.front())) {
        query.remove_prefix(1);
    }
    // Only the plainest spelling counts, so that no comment or quoting can make SQLite read a
    // RENAME or DROP COLUMN where this reads ADD.
    StatementFacts facts;
    std::string_view rest = query;
    facts.adds_column = take_word(rest, "ALTER") && take_word(rest, "TABLE") && take_plain_name(rest) &&
                        take_word(rest, "ADD");
    rest = query;
    facts.changes_schema = facts.adds_column || (take_word(rest, "CREATE") && take_word(rest, "TABLE"));
    return facts;
}

int authorize_action(StatementFacts* facts, int action, const char* first, const char* second,
                     const char* database, const char* inner) noexcept {
    // Nothing runs inside a trigger or a view: the page may make neither, and a database changed by
    // another program may not run its own through the page's statements.
    if (inner != nullptr) {
        return SQLITE_DENY;
    }
    bool allowed = false;
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_TRANSACTION:  // BEGIN, COMMIT, ROLLBACK; savepoints are a separate action
            allowed = true;
            break;
        case SQLITE_CREATE_TABLE:
            allowed = is_main(database) && !is_internal(first);
            break;
        case SQLITE_ALTER_TABLE:  // `first` is the database, `second` the table
            allowed = facts != nullptr && facts->adds_column && is_main(first) && !is_internal(second);
            break;
        case SQLITE_CREATE_INDEX:  // only the automatic index of a new table's key
            allowed = facts != nullptr && facts->changes_schema && is_main(database) && first != nullptr &&
                      std::string_view{first}.starts_with("sqlite_autoindex_") && !is_internal(second);
            break;
        case SQLITE_INSERT:
        case SQLITE_DELETE:
            allowed = may_touch(facts, first, database);
            break;
        case SQLITE_UPDATE:  // the page's statements never update: SQLite's own schema writes do
            allowed =
                facts != nullptr && facts->changes_schema && is_main(database) && is_schema_table(first);
            break;
        case SQLITE_READ:
            // A count of rows reads no column and names no database.
            allowed = database == nullptr ? !is_internal(first) : may_touch(facts, first, database);
            break;
        case SQLITE_FUNCTION:
            allowed = is_core_function(second);
            break;
        default:
            break;
    }
    if (allowed && facts != nullptr && is_statement_kind(action)) {
        facts->kind_allowed = true;
    }
    return allowed ? SQLITE_OK : SQLITE_DENY;
}

int statement_authorizer(void* facts, int action, const char* first, const char* second, const char* database,
                         const char* inner) {
    return authorize_action(static_cast<StatementFacts*>(facts), action, first, second, database, inner);
}

}  // namespace vitrova::bridges::sql
