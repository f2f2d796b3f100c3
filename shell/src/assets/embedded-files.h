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

// The table as the build step generates it: files sorted by path, plus the
// "'sha256-...'" hashes of the script files in path order.
struct EmbeddedTable {
    std::span<const EmbeddedFile> files;
    std::span<const std::string_view> script_hashes;
};

struct PageScriptHashes {
    std::vector<std::string_view> global;
    std::vector<std::string_view> inline_scripts;  // the pages carry no inline script
};

class EmbeddedFiles {
public:
    explicit EmbeddedFiles(EmbeddedTable table) noexcept : m_table(table) {}

    // The plain bytes of the file at exactly `path` (case-sensitive), freshly
    // decompressed; nothing when there is no such file or its stream is broken.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> lookup(std::string_view path) const;

    [[nodiscard]] PageScriptHashes script_hashes(std::string_view html_path) const;

    [[nodiscard]] std::span<const EmbeddedFile> files() const noexcept { return m_table.files; }

private:
    EmbeddedTable m_table;
};

}  // namespace vitrova::assets
