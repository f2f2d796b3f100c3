#pragma once

// The files the page may write: exactly the paths the save dialog returned
// during this run. Filled on the main thread, read by writes on any thread.

#include <filesystem>
#include <mutex>
#include <optional>
#include <set>

namespace vitrova::bridges::fs {

class WritableScope {
public:
    void allow(std::filesystem::path path);

    // The allowed path that path names once made absolute and lexically
    // normal, or nullopt. Writes go to this path, not to the one sent, so a
    // ".." after a symbolic link cannot lead the write elsewhere.
    [[nodiscard]] std::optional<std::filesystem::path> find(const std::filesystem::path& path) const;

private:
    mutable std::mutex m_mutex;
    std::set<std::filesystem::path> m_paths;
};

}  // namespace vitrova::bridges::fs
