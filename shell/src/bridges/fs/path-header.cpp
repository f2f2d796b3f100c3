/*
 * Percent-decodes a path header and refuses the result with an invalid-argument error unless its
 * bytes form valid UTF-8.
 */
#include "bridges/fs/path-header.h"

#include "core/percent-decoding.h"
#include "core/utf8.h"

namespace vitrova::bridges::fs {

core::Result<std::string> decode_path_header(std::string_view header) {
    std::string decoded = core::percent_decode(header);
    if (!core::is_valid_utf8(decoded)) {
        return core::make_error(core::ErrorCode::invalid_argument, "the path is not valid UTF-8");
    }
    return decoded;
}

}  // namespace vitrova::bridges::fs
