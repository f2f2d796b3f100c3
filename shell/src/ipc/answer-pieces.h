#pragma once

// A result's JSON text in the pieces it travels in, so that the page can parse
// a large answer a piece at a time and answer the user in between.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/result.h"

namespace vitrova::ipc {

enum class PieceShape : std::uint8_t {
    whole,     // one piece, the result's whole text
    elements,  // JSON arrays of the result's elements, in order
};

// Hands `piece` the JSON text of `value`: a value that is not an array as one piece; an array as
// arrays of whole elements, cut once a piece reaches `piece_bytes` (an element larger than that
// goes alone; an empty array is one piece "[]"). Each element is let go of once written, so that the
// value and its text are not both held whole. A sink's failure stops the cutting and is returned;
// so is a text that is not UTF-8.
[[nodiscard]] core::Result<PieceShape> cut_into_pieces(
    nlohmann::json value, std::size_t piece_bytes,
    const std::function<core::Result<void>(std::string)>& piece);

}  // namespace vitrova::ipc
