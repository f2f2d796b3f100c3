#include "ipc/answer-pieces.h"

#include <utility>

namespace vitrova::ipc {

namespace {

void dump_into(std::string& text, const nlohmann::json& value) {
    text.append(value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::strict));
}

}  // namespace

core::Result<std::optional<std::string>> ElementCutter::add(const nlohmann::json& element) {
    std::optional<std::string> closed;
    if (m_piece.size() > 1 && m_piece.size() - 1 >= m_piece_bytes) {  // "[" not counted
        m_piece.push_back(']');
        closed = std::exchange(m_piece, std::string("["));
    }
    if (m_piece.size() > 1) {
        m_piece.push_back(',');
    }
    try {
        dump_into(m_piece, element);
    } catch (const nlohmann::json::exception& error) {  // a text that is not UTF-8
        return core::make_error(core::ErrorCode::internal, error.what());
    }
    return closed;
}

std::string ElementCutter::finish() && {
    m_piece.push_back(']');
    return std::move(m_piece);
}

core::Result<std::string> whole_text(const nlohmann::json& value) {
    std::string text;
    try {
        dump_into(text, value);
    } catch (const nlohmann::json::exception& error) {
        return core::make_error(core::ErrorCode::internal, error.what());
    }
    return text;
}

core::Result<PieceShape> cut_into_pieces(nlohmann::json value, std::size_t piece_bytes,
                                         const std::function<core::Result<void>(std::string)>& piece) {
    if (!value.is_array()) {
        core::Result<std::string> text = whole_text(value);
        value = nullptr;
        if (!text) {
            return std::move(text).error();
        }
        if (core::Result<void> sent = piece(std::move(text).value()); !sent) {
            return sent.error();
        }
        return PieceShape::whole;
    }
    ElementCutter cutter(piece_bytes);
    for (nlohmann::json& element : value) {
        core::Result<std::optional<std::string>> closed = cutter.add(element);
        element = nullptr;
        if (!closed) {
            return std::move(closed).error();
        }
        if (closed.value()) {
            if (core::Result<void> sent = piece(std::move(*closed.value())); !sent) {
                return sent.error();
            }
        }
    }
    if (core::Result<void> sent = piece(std::move(cutter).finish()); !sent) {
        return sent.error();
    }
    return PieceShape::elements;
}

}  // namespace vitrova::ipc
