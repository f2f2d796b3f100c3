#pragma once

// The bridge commands' arguments as typed values, read from a call before
// any bridge work starts: a missing or mistyped argument is an error answer.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "ipc/call.h"

namespace vitrova::ipc {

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

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

struct SaveDialogArguments {
    std::optional<std::string> default_path;
    std::vector<FileFilter> filters;
    std::optional<std::string> title;
};

struct FullscreenArguments {
    std::string label;
    bool value{false};
};

// The two file writes carry the bytes as the body, the target in a header.
struct FileWriteArguments {
    std::string path_header;  // percent-encoded
};

[[nodiscard]] core::Result<SqlLoadArguments> parse_sql_load(const Call& call);
[[nodiscard]] core::Result<SqlStatementArguments> parse_sql_statement(const Call& call);
[[nodiscard]] core::Result<SqlCloseArguments> parse_sql_close(const Call& call);
[[nodiscard]] core::Result<SaveDialogArguments> parse_save_dialog(const Call& call);
[[nodiscard]] core::Result<FullscreenArguments> parse_fullscreen(const Call& call);
[[nodiscard]] core::Result<FileWriteArguments> parse_file_write(const Call& call);

}  // namespace vitrova::ipc
