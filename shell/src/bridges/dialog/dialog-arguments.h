#pragma once

// The save dialog's options as typed values, read from a call before any
// dialog opens: a missing or mistyped option is an error answer.

#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "ipc/call.h"

namespace vitrova::bridges::dialog {

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

struct SaveDialogArguments {
    std::optional<std::string> default_path;
    std::vector<FileFilter> filters;
    std::optional<std::string> title;
};

[[nodiscard]] core::Result<SaveDialogArguments> parse_save_dialog(const ipc::Call& call);

}  // namespace vitrova::bridges::dialog
