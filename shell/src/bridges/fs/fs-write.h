#pragma once

// The write of the fs bridge's write_file and write_text_file: the body's
// bytes go to the path of the `path` header, and only when the writable scope
// holds that path.

#include <cstddef>
#include <span>
#include <string_view>

#include "bridges/fs/writable-scope.h"
#include "core/result.h"

namespace vitrova::bridges::fs {

// path_header: percent-encoded UTF-8. A path outside the scope fails with
// "forbidden path: <path>" and nothing is touched. The `options` header a
// call may carry is not read: the page sends none or "{}", and every write
// creates or replaces the whole file.
[[nodiscard]] core::Result<void> write_file(const WritableScope& scope, std::string_view path_header,
                                            std::span<const std::byte> bytes);

}  // namespace vitrova::bridges::fs
