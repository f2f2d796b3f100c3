#pragma once

// The most one answer may hold as JSON text. The largest the record store asks for is every record at
// once: 2,000 records of four photos of 100 KB, about 1.1 GB as data-URL text; a quarter more leaves
// room for long descriptions. An answer that would pass it fails as it is written, before its memory
// is spent.

#include <cstddef>
#include <string>

#include "core/result.h"

namespace vitrova::ipc {

inline constexpr std::size_t k_answer_limit_bytes = std::size_t{1'400'000'000};

[[nodiscard]] inline core::Error answer_too_large(std::size_t limit_bytes) {
    return core::make_error(core::ErrorCode::invalid_argument, "the answer would be larger than " +
                                                                   std::to_string(limit_bytes) +
                                                                   " bytes, the most one answer may hold");
}

}  // namespace vitrova::ipc
