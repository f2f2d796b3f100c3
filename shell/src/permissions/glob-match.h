#pragma once

#include <string_view>

namespace vitrova::permissions {

// Whole-text glob match, byte by byte: '*' matches any run of bytes (also none), '?' exactly one byte,
// every other byte only itself (no classes, no escapes). "main" matches only "main".
[[nodiscard]] bool glob_match(std::string_view pattern, std::string_view text) noexcept;

}  // namespace vitrova::permissions
