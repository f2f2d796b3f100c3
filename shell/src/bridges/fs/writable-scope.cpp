/*
 * Keeps a mutex-guarded set of absolute, lexically normal paths; allow and find both normalise
 * first, so two spellings of one path meet.
 */
#include "bridges/fs/writable-scope.h"

#include <system_error>
#include <utility>

namespace vitrova::bridges::fs {
namespace {

// Relative paths are resolved against the working folder, and "/home/u/x/../a.txt" becomes
// "/home/u/a.txt". An empty path or a failed resolution gives nullopt, which allow ignores and
// find treats as not allowed.
std::optional<std::filesystem::path> normal_absolute(std::filesystem::path path) {
    if (path.empty()) {
        return std::nullopt;
    }
    if (path.is_relative()) {
        std::error_code error;
        path = std::filesystem::absolute(path, error);
        if (error) {
            return std::nullopt;
        }
    }
    return path.lexically_normal();
}

}  // namespace

void WritableScope::allow(std::filesystem::path path) {
    auto normal = normal_absolute(std::move(path));
    if (!normal) {
        return;
    }
    const std::scoped_lock lock(m_mutex);
    m_paths.insert(std::move(*normal));
}

std::optional<std::filesystem::path> WritableScope::find(const std::filesystem::path& path) const {
    auto normal = normal_absolute(path);
    if (!normal) {
        return std::nullopt;
    }
    const std::scoped_lock lock(m_mutex);
    const auto found = m_paths.find(*normal);
    if (found == m_paths.end()) {
        return std::nullopt;
    }
    return *found;
}

}  // namespace vitrova::bridges::fs
