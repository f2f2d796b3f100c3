#include "ipc/message-framing.h"

#include <utility>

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

}  // namespace

std::string error_piece(std::string_view text) {
    std::string piece("!");
    piece.append(text);
    return piece;
}

std::optional<RouteMessage> parse_route_message(std::string_view text) {
    const std::optional<std::string_view> kind = take_line(text);
    const std::optional<std::string_view> key = kind ? take_line(text) : std::nullopt;
    if (!key) {
        return std::nullopt;
    }
    if (*kind == "c" || *kind == "s") {
        const std::optional<std::string_view> command = take_line(text);
        if (!command) {
            return std::nullopt;
        }
        return CallMessage{.key = *key,
                           .command = core::percent_decode(*command),
                           .arguments = text,
                           .shared_answers = *kind == "s"};
    }
    if (*kind == "n" && !text.empty() && text.find('\n') == std::string_view::npos) {
        return NextPieceMessage{.key = *key, .answer_id = text};
    }
    return std::nullopt;
}

std::vector<std::string> frame_pieces(std::vector<std::string> texts, std::string_view answer_id) {
    if (texts.size() == 1) {
        texts.front().insert(0, 1, '=');
        return texts;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i + 1 == texts.size()) {
            texts[i].insert(0, 1, '.');
        } else {
            texts[i].insert(0, "+" + std::string(answer_id) + "\n");
        }
    }
    return texts;
}

std::vector<std::string> cut_answer(Answer answer, std::size_t piece_bytes, std::string_view answer_id) {
    if (!answer.ok()) {
        return {error_piece(answer.error().message)};
    }
    std::vector<std::string> texts;
    const core::Result<PieceShape> shape = cut_into_pieces(std::move(answer).value(), piece_bytes,
                                                           [&texts](std::string text) -> core::Result<void> {
                                                               texts.push_back(std::move(text));
                                                               return {};
                                                           });
    if (!shape) {
        return {error_piece(shape.error().message)};
    }
    return frame_pieces(std::move(texts), answer_id);
}

}  // namespace vitrova::ipc
