#include "ipc/answer-pieces.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "ipc/call-protocol.h"

namespace vitrova::ipc {

namespace {

void dump_into(std::string& text, const nlohmann::json& value) {
    text.append(value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::strict));
}

bool printable_ascii(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= ' ' && c <= '~'; });
}

}  // namespace

bool ElementCutter::travels_apart(const nlohmann::json& value) const {
    return value.is_string() && value.get_ref<const std::string&>().size() >= m_apart_text_bytes &&
           printable_ascii(value.get_ref<const std::string&>());
}

void ElementCutter::close(std::vector<std::string>& pieces) {
    m_piece.push_back(']');
    if (m_apart_texts.empty()) {
        pieces.push_back(std::exchange(m_piece, std::string("[")));
    } else {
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

core::Result<std::vector<std::string>> ElementCutter::add(nlohmann::json& element) {
    std::vector<std::string> closed;
    if (m_elements > 0 && m_piece.size() - 1 + m_apart_bytes >= m_piece_bytes) {  // "[" not counted
        close(closed);
    }
    if (m_elements > 0) {
        m_piece.push_back(',');
    }
    try {
        if (!element.is_object()) {
            dump_into(m_piece, element);
        } else {
            // Written member by member, as dump() writes them, with null where a text goes apart.
            m_piece.push_back('{');
            bool first = true;
            for (auto& [name, value] : element.items()) {
                if (!first) {
                    m_piece.push_back(',');
                }
                first = false;
                dump_into(m_piece, nlohmann::json(name));
                m_piece.push_back(':');
                if (!travels_apart(value)) {
                    dump_into(m_piece, value);
                    continue;
                }
                m_piece.append("null");
                if (!m_apart_texts.empty()) {
                    m_apart_members.push_back(',');
                }
                m_apart_members.append("[" + std::to_string(m_elements) + ",");
                dump_into(m_apart_members, nlohmann::json(name));
                m_apart_members.push_back(']');
                m_apart_bytes += value.get_ref<const std::string&>().size();
                m_apart_texts.push_back(std::move(value.get_ref<std::string&>()));
                value = nullptr;
            }
            m_piece.push_back('}');
        }
    } catch (const nlohmann::json::exception& error) {  // a text that is not UTF-8
        return core::make_error(core::ErrorCode::internal, error.what());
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
    std::string text;
    try {
        dump_into(text, value);
    } catch (const nlohmann::json::exception& error) {
        return core::make_error(core::ErrorCode::internal, error.what());
    }
    return text;
}

}  // namespace vitrova::ipc
