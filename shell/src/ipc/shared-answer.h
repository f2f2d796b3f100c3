#pragma once

// How an answer leaves the shell: small answers and errors as the reply
// route's framed pieces (ipc/message-framing.h); larger ones as a sealed
// memory file of JSON pieces for the web process's extension, which builds the
// page's strings straight from those bytes instead of receiving them as a reply.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/file-descriptor.h"
#include "ipc/answer-pieces.h"
#include "ipc/reply.h"

namespace vitrova::ipc {

struct SharedAnswer {
    core::FileDescriptor file;              // sealed
    std::vector<std::uint64_t> piece_ends;  // where each piece's bytes end in the file, in order
    PieceShape shape{PieceShape::whole};
};

struct SharedAnswerSizes {
    std::size_t shared_from;  // answers whose text reaches this many bytes are shared
    std::size_t piece_bytes;  // about this many bytes of JSON text per shared piece
};

using OutgoingAnswer = std::variant<std::vector<std::string>, SharedAnswer>;

// `answer_id` names the answer in framed "+" pieces. The answer is let go of as it is written.
[[nodiscard]] OutgoingAnswer prepare_answer(Answer answer, const SharedAnswerSizes& sizes,
                                            std::string_view answer_id);

}  // namespace vitrova::ipc
