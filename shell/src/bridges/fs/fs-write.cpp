/*
 * Decodes the path header, looks the path up in the writable scope and replaces the file at the
 * path the scope holds; a bad encoding or a path the scope lacks fails before any file is opened.
 */
#include "bridges/fs/fs-write.h"

#include <string>

#include "bridges/fs/file-replacement.h"
#include "bridges/fs/path-header.h"

namespace vitrova::bridges::fs {

core::Result<void> write_file(const WritableScope& scope, std::string_view path_header,
                              std::span<const std::byte> bytes) {
    auto path = decode_path_header(path_header);
    if (!path) {
        return std::move(path).error();
    }
    const auto allowed = scope.find(std::filesystem::path(path.value()));
    if (!allowed) {
        return core::make_error(core::ErrorCode::forbidden_path, "forbidden path: " + path.value());
    }
    return replace_file(*allowed, bytes);
}

}  // namespace vitrova::bridges::fs
