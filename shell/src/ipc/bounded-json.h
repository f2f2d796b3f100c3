#pragma once

// Reads JSON text from the page with limits on its size and nesting, so that no message can make the
// UI process recurse deeply: the parser itself keeps its own stack, but copies and printing of a
// parsed value recurse once per level.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/result.h"

namespace vitrova::ipc {

struct JsonLimits {
    std::size_t longest_text;
    int deepest_nesting;  // arrays and objects inside each other; the outermost one is the first
};

// The arguments of a call: a record with all its photos fits (SQLite keeps no text longer than
// 1,000,000,000 bytes), and no command takes values nested more than a few levels.
inline constexpr JsonLimits k_argument_limits{.longest_text = 1'100'000'000, .deepest_nesting = 32};

// The parsed value (a discarded one when the text is not JSON), or an error saying which limit it broke.
[[nodiscard]] core::Result<nlohmann::json> parse_bounded_json(std::string_view text,
                                                              const JsonLimits& limits);

}  // namespace vitrova::ipc
