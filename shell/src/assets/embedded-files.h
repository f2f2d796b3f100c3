#pragma once

// The front end's files as compiled into the executable: each one a brotli
// stream under its path. Nothing is decompressed ahead of time or cached.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vitrova::assets {

struct EmbeddedFile {
    std::string_view path;  // begins with "/", folders separated by "/"
    std::span<const std::uint8_t> brotli;
};

// The table as the build step generates it: files sorted by path.
struct EmbeddedTable {
    std::span<const EmbeddedFile> files;
};

class EmbeddedFiles {
public:
    explicit EmbeddedFiles(EmbeddedTable table) noexcept : m_table(table) {}

    // The plain bytes of the file at exactly `path` (case-sensitive), freshly
    // decompressed; nothing when there is no such file or its stream is broken.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> lookup(std::string_view path) const;

    [[nodiscard]] std::span<const EmbeddedFile> files() const noexcept { return m_table.files; }

private:
    EmbeddedTable m_table;
};

}  // namespace vitrova::assets
