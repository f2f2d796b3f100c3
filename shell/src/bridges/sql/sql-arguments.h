#pragma once

// The sql bridge's arguments as typed values, read from a call before any
// database work starts: a missing or mistyped argument is an error answer.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/result.h"
#include "ipc/call.h"

namespace vitrova::bridges::sql {

struct SqlLoadArguments {
    std::string db;
};

// NOLINTNEXTLINE(bugprone-exception-escape): the check cannot see that moving a json value does not throw
struct SqlStatementArguments {
    std::string db;
    std::string query;
    nlohmann::json values;  // an array of positional parameter values
};

struct SqlCloseArguments {
    std::optional<std::string> db;  // nothing: every open database
};

[[nodiscard]] core::Result<SqlLoadArguments> parse_sql_load(const ipc::Call& call);
[[nodiscard]] core::Result<SqlStatementArguments> parse_sql_statement(const ipc::Call& call);
[[nodiscard]] core::Result<SqlCloseArguments> parse_sql_close(const ipc::Call& call);

}  // namespace vitrova::bridges::sql
