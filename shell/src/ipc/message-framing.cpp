#include "ipc/message-framing.h"

#include "core/percent-decoding.h"

namespace vitrova::ipc {

namespace {

// The next field up to a line feed; the rest of `text` stays behind it.
std::optional<std::string_view> take_line(std::string_view& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

std::string dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::strict);
}

std::string error_piece(std::string_view text) {
    std::string piece("!");
    piece.append(text);
    return piece;
}

}  // namespace

std::optional<RouteMessage> parse_route_message(std::string_view text) {
    const std::optional<std::string_view> kind = take_line(text);
    const std::optional<std::string_view> key = kind ? take_line(text) : std::nullopt;
    if (!key) {
        return std::nullopt;
    }
    if (*kind == "c") {
        const std::optional<std::string_view> command = take_line(text);
        if (!command) {
            return std::nullopt;
        }
        return CallMessage{.key = *key, .command = core::percent_decode(*command), .arguments = text};
    }
    if (*kind == "n" && !text.empty() && text.find('\n') == std::string_view::npos) {
        return NextPieceMessage{.key = *key, .answer_id = text};
    }
    return std::nullopt;
}

std::vector<std::string> cut_answer(const Answer& answer, std::size_t piece_bytes,
                                    std::string_view answer_id) {
    if (!answer.ok()) {
        return {error_piece(answer.error().message)};
    }
    const nlohmann::json& value = answer.value();
    try {
        if (!value.is_array()) {
            return {"=" + dump(value)};
        }
        std::vector<std::string> pieces;
        std::string batch;
        const auto close_batch = [&](char marker) {
            std::string piece(1, marker);
            if (marker == '+') {
                piece.append(answer_id).push_back('\n');
            }
            piece.push_back('[');
            piece.append(batch);
            piece.push_back(']');
            pieces.push_back(std::move(piece));
            batch.clear();
        };
        for (const nlohmann::json& element : value) {
            if (!batch.empty() && batch.size() >= piece_bytes) {
                close_batch('+');
            }
            if (!batch.empty()) {
                batch.push_back(',');
            }
            batch.append(dump(element));
        }
        if (pieces.empty()) {
            return {"=[" + batch + "]"};
        }
        close_batch('.');
        return pieces;
    } catch (const nlohmann::json::exception& error) {  // a text that is not UTF-8
        return {error_piece(error.what())};
    }
}

}  // namespace vitrova::ipc
