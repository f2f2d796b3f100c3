#pragma once

// Reads what the web view keeps in its data folder before WebKit is handed the folder. WebKit takes
// storage it cannot open for empty storage and writes over it, so that a start on a full disk or
// an unreadable folder would lose the account and the settings: when the probe fails, the shell runs
// the page on storage that keeps nothing and the page says why it cannot start.

#include <cstdint>
#include <filesystem>

#include "core/result.h"

namespace vitrova::app {

// Below this much free space WebKit cannot even open its databases (they need a write-ahead log).
inline constexpr std::uintmax_t k_web_storage_minimum_free_bytes = std::uintmax_t{1} << 20;

// Succeeds when the folder does not exist yet (nothing is stored), or when it is a folder whose
// every file can be read, every SQLite database among them answers a full read of its tables, and
// its disk has room for WebKit to open them. The error names what failed.
[[nodiscard]] core::Result<void> probe_web_storage(const std::filesystem::path& folder);

}  // namespace vitrova::app
