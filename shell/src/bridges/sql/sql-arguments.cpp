/*
 * Parses the sql bridge's call arguments into typed structs. Each parser takes the call's argument
 * object, returning its error if that fails. It then reads named fields through ipc::Arguments,
 * which is given the command name, and any failing field ends the parse.
 */
#include "bridges/sql/sql-arguments.h"

#include "ipc/arguments.h"

namespace vitrova::bridges::sql {

core::Result<SqlLoadArguments> parse_sql_load(const ipc::Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    const ipc::Arguments arguments(call.command, object.value());
    SqlLoadArguments parsed;
    VITROVA_TRY_ASSIGN(parsed.db, arguments.text("db"));
    return parsed;
}

core::Result<SqlStatementArguments> parse_sql_statement(const ipc::Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    const ipc::Arguments arguments(call.command, object.value());
    SqlStatementArguments parsed;
    VITROVA_TRY_ASSIGN(parsed.db, arguments.text("db"));
    VITROVA_TRY_ASSIGN(parsed.query, arguments.text("query"));
    // values is read as a JSON array, and bind_parameters later matches it to the statement's
    // parameters.
    VITROVA_TRY_ASSIGN(parsed.values, arguments.array("values"));
    return parsed;
}

core::Result<SqlCloseArguments> parse_sql_close(const ipc::Call& call) {
    auto object = call.arguments();
    if (!object) {
        return object.error();
    }
    const ipc::Arguments arguments(call.command, object.value());
    SqlCloseArguments parsed;
    // An absent db leaves nullopt, which close takes as every open database.
    VITROVA_TRY_ASSIGN(parsed.db, arguments.optional_text("db"));
    return parsed;
}

}  // namespace vitrova::bridges::sql
