#pragma once

// Runs one statement of the page on an open connection. Called only on that
// connection's own thread.

#include <sqlite3.h>

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/move-only-function.h"
#include "core/result.h"
#include "ipc/answer-limit.h"
#include "ipc/element-text.h"

namespace vitrova::bridges::sql {

// [rows changed, last inserted row id]; rows the statement yields are dropped.
[[nodiscard]] core::Result<nlohmann::json> run_execute(sqlite3* db, std::string_view query,
                                                       const nlohmann::json& values);

// Takes each row's text as soon as it is read, in order.
using RowSink = core::MoveOnlyFunction<void(ipc::ElementText)>;

// The rows the statement yields, as an array of objects (row-texts.h). With `rows`, each goes there
// as it is read instead, and the array answered is empty: a large answer is on its way while later
// rows are still read. Rows that together pass `limit_bytes` of text fail the statement.
[[nodiscard]] core::Result<nlohmann::json> run_select(sqlite3* db, std::string_view query,
                                                      const nlohmann::json& values, RowSink* rows = nullptr,
                                                      std::size_t limit_bytes = ipc::k_answer_limit_bytes);

}  // namespace vitrova::bridges::sql
