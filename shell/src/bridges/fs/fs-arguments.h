#pragma once

// The file writes' arguments: the bytes come as the call's body, the target
// in the `path` header, which must be there before any write starts.

#include <string>

#include "core/result.h"
#include "ipc/call.h"

namespace vitrova::bridges::fs {

struct FileWriteArguments {
    std::string path_header;  // percent-encoded
};

[[nodiscard]] core::Result<FileWriteArguments> parse_file_write(const ipc::Call& call);

}  // namespace vitrova::bridges::fs
