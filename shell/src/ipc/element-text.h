#pragma once

// One element of a list answer as its JSON text, written once, as it was read. A member's text of at
// least k_apart_text_bytes, all of it printable ASCII, is kept beside the element rather than in it:
// to a page with the application's extension it travels apart (answer-pieces.h), where the page
// makes a string straight from its bytes; in an answer sent whole it goes back in its place.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"

namespace vitrova::ipc {

inline constexpr std::size_t k_apart_text_bytes = std::size_t{64} * 1024;

// Whether a member's text travels apart: `apart_bytes` or more, all of it printable ASCII.
[[nodiscard]] bool travels_apart(std::string_view text,
                                 std::size_t apart_bytes = k_apart_text_bytes) noexcept;

struct ElementText {
    struct LongText {
        std::size_t at;           // where its place, the text "null", begins in `json`
        std::string member_json;  // the member's name as a JSON string
        std::string text;         // printable ASCII only
    };

    std::string json;                  // the element's JSON text, "null" in each long text's place
    std::vector<LongText> long_texts;  // in the order of their places

    // What the element adds to an answer, long texts included.
    [[nodiscard]] std::size_t bytes() const noexcept;
};

// A value as an element; members of an object with texts of `apart_bytes` or more of printable ASCII
// become its long texts. A text that is not UTF-8 is an error.
[[nodiscard]] core::Result<ElementText> element_text(const nlohmann::json& value,
                                                     std::size_t apart_bytes = k_apart_text_bytes);

// The JSON text of the list of these elements, long texts back in place: the one place where a list
// answer's elements are joined. They are let go of as they are copied.
[[nodiscard]] std::string join_elements(std::vector<ElementText> elements);

}  // namespace vitrova::ipc
