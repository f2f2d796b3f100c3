/*
 * Cuts list answers into pieces: add() appends each element's JSON to an open piece that starts
 * with "[", first moving the element's long texts aside, and closes the piece when it or the new
 * element has reached the size; finish() closes what is left, giving "[]" when nothing came.
 */
#include "ipc/answer-pieces.h"

#include <utility>

#include "ipc/call-protocol.h"

namespace vitrova::ipc {

void ElementCutter::close(std::vector<std::string>& pieces) {
    m_piece.push_back(']');
    if (m_apart_texts.empty()) {
        pieces.push_back(std::exchange(m_piece, std::string("[")));
    } else {
        // With texts moved aside, the piece begins with the marker, the list of [element index,
        // member] pairs and a newline, and each moved text then follows as a piece of its own.
        std::string piece =
            std::string(1, k_apart_texts_marker) + "[" + std::exchange(m_apart_members, {}) + "]\n";
        piece.append(std::exchange(m_piece, std::string("[")));
        pieces.push_back(std::move(piece));
        for (std::string& text : std::exchange(m_apart_texts, {})) {
            pieces.push_back(std::move(text));
        }
    }
    m_elements = 0;
    m_apart_bytes = 0;
}

void ElementCutter::take_long_texts(ElementText& element) {
    for (ElementText::LongText& text : element.long_texts) {
        if (!m_apart_texts.empty()) {
            m_apart_members.push_back(',');
        }
        // The index is the element's place in the current piece: m_elements is reset on each
        // close, and the element is not counted yet.
        m_apart_members.append("[" + std::to_string(m_elements) + "," + text.member_json + "]");
        m_apart_bytes += text.text.size();
        m_apart_texts.push_back(std::move(text.text));
    }
}

std::vector<std::string> ElementCutter::add(ElementText element) {
    std::vector<std::string> closed;
    const bool alone = element.bytes() >= m_piece_bytes;
    // Example with 10 piece bytes: an open piece "[aaaa,bbbbb" is 11 bytes, 10 without its "[", so
    // the next element closes it first.
    if (m_elements > 0 &&
        (alone || m_piece.size() - 1 + m_apart_bytes >= m_piece_bytes)) {  // "[" not counted
        close(closed);
    }
    take_long_texts(element);
    if (m_elements == 0) {
        // A large element is not copied: its text becomes the piece.
        element.json.insert(element.json.begin(), '[');
        m_piece = std::move(element.json);
    } else {
        m_piece.push_back(',');
        m_piece.append(element.json);
    }
    m_elements += 1;
    return closed;
}

std::vector<std::string> ElementCutter::finish() && {
    std::vector<std::string> pieces;
    close(pieces);
    return pieces;
}

core::Result<std::string> whole_text(const nlohmann::json& value) {
    try {
        return value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& error) {
        return core::make_error(core::ErrorCode::internal, error.what());
    }
}

}  // namespace vitrova::ipc
