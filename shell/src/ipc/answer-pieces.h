#pragma once

// A result's JSON text in the pieces it travels in, so that the page can parse
// a large answer a piece at a time and answer the user in between.

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/result.h"

namespace vitrova::ipc {

enum class PieceShape : std::uint8_t {
    whole,     // one piece, the result's whole text
    elements,  // JSON arrays of the result's elements, in order
};

// Cuts the elements of an array, given one at a time, into JSON arrays of whole elements: a piece
// is closed once it reaches `piece_bytes` and another element comes (an element larger than that
// goes alone). A text that is not UTF-8 is an error.
class ElementCutter {
public:
    explicit ElementCutter(std::size_t piece_bytes) : m_piece_bytes(piece_bytes) {}

    // The piece this element closed, if it closed one; the element then starts the next.
    [[nodiscard]] core::Result<std::optional<std::string>> add(const nlohmann::json& element);
    // The last piece: "[]" when no element came.
    [[nodiscard]] std::string finish() &&;

private:
    std::size_t m_piece_bytes;
    std::string m_piece{"["};
};

// Hands `piece` the JSON text of `value`: a value that is not an array as one piece; an array as
// the pieces of ElementCutter (an empty array is one piece "[]"). Each element is let go of once
// written, so that the value and its text are not both held whole. A sink's failure stops the
// cutting and is returned; so is a text that is not UTF-8.
[[nodiscard]] core::Result<PieceShape> cut_into_pieces(
    nlohmann::json value, std::size_t piece_bytes,
    const std::function<core::Result<void>(std::string)>& piece);

// The JSON text of a value that is not cut; a text that is not UTF-8 is an error.
[[nodiscard]] core::Result<std::string> whole_text(const nlohmann::json& value);

}  // namespace vitrova::ipc
