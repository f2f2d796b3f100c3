#pragma once

// A result's JSON text in the pieces it travels in (ipc/call-protocol.h gives their forms), so
// that the page can parse a large answer a piece at a time and answer the user in between.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/result.h"
#include "ipc/element-text.h"

namespace vitrova::ipc {

enum class PieceShape : std::uint8_t {
    whole,     // one piece, the result's whole text
    elements,  // the result's elements, in order, in pieces of the forms below
};

// Cuts the elements of an array, given one at a time, into pieces of whole elements, closed once
// they reach `piece_bytes` and another element comes; an element of `piece_bytes` or more goes alone.
// The long texts of its elements (element-text.h) travel apart, after their piece.
class ElementCutter {
public:
    explicit ElementCutter(std::size_t piece_bytes) : m_piece_bytes(piece_bytes) {}

    // The pieces this element closed, if it closed any; the element then starts the next.
    [[nodiscard]] std::vector<std::string> add(ElementText element);
    // The last pieces: "[]" when no element came.
    [[nodiscard]] std::vector<std::string> finish() &&;

private:
    void close(std::vector<std::string>& pieces);
    void take_long_texts(ElementText& element);

    std::size_t m_piece_bytes;
    std::string m_piece{"["};
    std::size_t m_elements{0};
    std::string m_apart_members;  // the list of members whose texts travel apart, without its "[]"
    std::vector<std::string> m_apart_texts;
    std::size_t m_apart_bytes{0};
};

// The JSON text of a value that is not cut; a text that is not UTF-8 is an error.
[[nodiscard]] core::Result<std::string> whole_text(const nlohmann::json& value);

}  // namespace vitrova::ipc
