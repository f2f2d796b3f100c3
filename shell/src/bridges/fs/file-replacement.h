#pragma once

// Creates or replaces a file so that it holds either its old bytes or all of
// the new ones, never a part: the bytes go to a temporary file in the same
// folder, which is synced and then renamed over the target.

#include <cstddef>
#include <filesystem>
#include <span>

#include "core/result.h"

namespace vitrova::bridges::fs {

// A replaced file keeps its permission bits; a new one gets 0644. On failure
// the temporary file is removed and the target is as it was.
[[nodiscard]] core::Result<void> replace_file(const std::filesystem::path& target,
                                              std::span<const std::byte> bytes);

}  // namespace vitrova::bridges::fs
