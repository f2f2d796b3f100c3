/*
 * Looks a path up by linear search over the table and decompresses the match anew on each call; an
 * absent path or a broken stream yields nothing.
 */
#include "assets/embedded-files.h"

#include <algorithm>

#include "assets/brotli-decoder.h"

namespace vitrova::assets {

std::optional<std::vector<std::uint8_t>> EmbeddedFiles::lookup(std::string_view path) const {
    const auto found = std::find_if(m_table.files.begin(), m_table.files.end(),
                                    [path](const EmbeddedFile& file) { return file.path == path; });
    if (found == m_table.files.end()) {
        return std::nullopt;
    }
    return brotli_decompress(found->brotli);
}

}  // namespace vitrova::assets
