#pragma once

// A result's JSON text in the pieces it travels in (ipc/call-protocol.h gives their forms), so
// that the page can parse a large answer a piece at a time and answer the user in between.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/result.h"

namespace vitrova::ipc {

enum class PieceShape : std::uint8_t {
    whole,     // one piece, the result's whole text
    elements,  // the result's elements, in order, in pieces of the forms below
};

// An object member's text of at least this many bytes, all of it printable ASCII, travels as a
// piece of its own (see ElementCutter): the page makes such a piece a string straight from its
// bytes, where inside JSON it would be scanned, unescaped and copied once more.
inline constexpr std::size_t k_apart_text_bytes = std::size_t{64} * 1024;

// Cuts the elements of an array, given one at a time, into pieces of whole elements, closed once
// they reach `piece_bytes` and another element comes (an element larger than that goes alone).
// Members of its elements (objects) that hold texts of k_apart_text_bytes or more of printable
// ASCII travel apart, after their piece. A text that is not UTF-8 is an error.
class ElementCutter {
public:
    explicit ElementCutter(std::size_t piece_bytes, std::size_t apart_text_bytes = k_apart_text_bytes)
        : m_piece_bytes(piece_bytes), m_apart_text_bytes(apart_text_bytes) {}

    // The pieces this element closed, if it closed any; the element then starts the next. The texts
    // that travel apart are moved out of the element.
    [[nodiscard]] core::Result<std::vector<std::string>> add(nlohmann::json& element);
    // The last pieces: "[]" when no element came.
    [[nodiscard]] std::vector<std::string> finish() &&;

private:
    [[nodiscard]] bool travels_apart(const nlohmann::json& value) const;
    void close(std::vector<std::string>& pieces);

    std::size_t m_piece_bytes;
    std::size_t m_apart_text_bytes;
    std::string m_piece{"["};
    std::size_t m_elements{0};
    std::string m_apart_members;  // the list of members whose texts travel apart, without its "[]"
    std::vector<std::string> m_apart_texts;
    std::size_t m_apart_bytes{0};
};

// The JSON text of a value that is not cut; a text that is not UTF-8 is an error.
[[nodiscard]] core::Result<std::string> whole_text(const nlohmann::json& value);

}  // namespace vitrova::ipc
