#pragma once

// The `path` header of a file write: the target path, percent-encoded from
// its UTF-8 bytes because header values must stay Latin-1.

#include <string>
#include <string_view>

#include "core/result.h"

namespace vitrova::bridges::fs {

// Decodes every "%XX"; a "%" not followed by two hex digits stays as it is.
// The decoded bytes must be valid UTF-8.
[[nodiscard]] core::Result<std::string> decode_path_header(std::string_view header);

}  // namespace vitrova::bridges::fs
