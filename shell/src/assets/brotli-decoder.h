#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vitrova::assets {

// Decompresses one whole brotli stream. Nothing when the stream is corrupt,
// truncated or followed by extra bytes.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> brotli_decompress(
    std::span<const std::uint8_t> stream);

}  // namespace vitrova::assets
