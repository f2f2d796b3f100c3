/*
 * Reads a file write's target from the call's path header, still percent-encoded; a missing or
 * empty header is an invalid-argument answer naming path.
 */
#include "bridges/fs/fs-arguments.h"

#include "ipc/arguments.h"

namespace vitrova::bridges::fs {

core::Result<FileWriteArguments> parse_file_write(const ipc::Call& call) {
    const std::optional<std::string_view> path = call.header("path");
    if (!path || path->empty()) {
        return ipc::invalid_argument_error(call.command, "path", "missing header, expected the target path");
    }
    return FileWriteArguments{.path_header = std::string(*path)};
}

}  // namespace vitrova::bridges::fs
