#include "ipc/answer-pieces.h"

#include <utility>

namespace vitrova::ipc {

namespace {

void dump_into(std::string& text, const nlohmann::json& value) {
    text.append(value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::strict));
}

}  // namespace

core::Result<PieceShape> cut_into_pieces(nlohmann::json value, std::size_t piece_bytes,
                                         const std::function<core::Result<void>(std::string)>& piece) {
    try {
        if (!value.is_array()) {
            std::string text;
            dump_into(text, value);
            value = nullptr;
            if (core::Result<void> sent = piece(std::move(text)); !sent) {
                return sent.error();
            }
            return PieceShape::whole;
        }
        std::string batch("[");
        const auto close_batch = [&]() -> core::Result<void> {
            batch.push_back(']');
            core::Result<void> sent = piece(std::exchange(batch, std::string("[")));
            return sent;
        };
        for (nlohmann::json& element : value) {
            if (batch.size() > 1 && batch.size() - 1 >= piece_bytes) {  // "[" not counted
                if (core::Result<void> sent = close_batch(); !sent) {
                    return sent.error();
                }
            }
            if (batch.size() > 1) {
                batch.push_back(',');
            }
            dump_into(batch, element);
            element = nullptr;
        }
        if (core::Result<void> sent = close_batch(); !sent) {
            return sent.error();
        }
        return PieceShape::elements;
    } catch (const nlohmann::json::exception& error) {  // a text that is not UTF-8
        return core::make_error(core::ErrorCode::internal, error.what());
    }
}

}  // namespace vitrova::ipc
