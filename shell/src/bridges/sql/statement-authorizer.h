#pragma once

// What a statement of the page may do, decided action by action as SQLite
// compiles it: an allow-list of what the record store's own statements need
// (tables made and widened, rows read, inserted, replaced and deleted in the
// main database, transactions and SQLite's ordinary core functions), and
// nothing else. Without it the page's SQL reaches native state: PRAGMAs
// write SQLite's globals, fts3_tokenizer hands out and takes raw pointers.

#include <sqlite3.h>

#include <string_view>

namespace vitrova::bridges::sql {

// What the text of the statement being compiled allows beyond the ordinary
// actions; the authorizer reads only what SQLite passes it, not the text.
struct StatementFacts {
    // "ALTER TABLE name ADD ...": the one form of ALTER TABLE that is allowed.
    bool adds_column{false};
    // "CREATE TABLE ..." or the above: the statement's writes to the schema table (and the automatic
    // index of a primary key) are SQLite's own work for it. SQLite asks for them before it asks
    // for the CREATE TABLE itself, so the text must tell.
    bool changes_schema{false};
    // Set by the authorizer when the statement asked for one of the allowed statements' own actions
    // (a select, an insert, a delete, a table made or widened, a transaction). Some statements ask
    // for none at all (REINDEX; VACUUM, whose own work runs only when it steps): without one of these
    // a statement is refused before it runs.
    bool kind_allowed{false};
};

// The facts of one statement's text, read before it is compiled.
[[nodiscard]] StatementFacts statement_facts(std::string_view query) noexcept;

// SQLITE_OK or SQLITE_DENY for one action, as sqlite3_set_authorizer's callback sees it; `facts` may be
// null, when no statement of the page is being compiled.
[[nodiscard]] int authorize_action(StatementFacts* facts, int action, const char* first, const char* second,
                                   const char* database, const char* inner) noexcept;

// The callback to install with sqlite3_set_authorizer, its user data a StatementFacts (or null).
int statement_authorizer(void* facts, int action, const char* first, const char* second, const char* database,
                         const char* inner);

}  // namespace vitrova::bridges::sql
