#pragma once

// What the answer writer gives the route for one answer, on the writing thread: the batches of a
// large answer as they are sealed, then how the answer ended.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/file-descriptor.h"
#include "ipc/answer-pieces.h"

namespace vitrova::ipc {

// One sealed memory file of an answer's pieces, for the extension.
struct AnswerBatch {
    core::FileDescriptor file;              // sealed
    std::vector<std::uint64_t> piece_ends;  // where each piece's bytes end in the file, in order
    PieceShape shape{PieceShape::elements};
    std::uint64_t number{0};  // from 0, in the order written
    bool last{false};         // no batch of this answer follows
};

// An answer that went as batches, every one of them written.
struct BatchesEnd {
    PieceShape shape{PieceShape::elements};
};

// The answer's JSON text, for a reply of its own.
struct WholeAnswer {
    std::string text;
};

// The answer failed: nothing of it may resolve the call, whatever was handed on before.
struct FailedAnswer {
    std::string text;
};

// How the answer ends: whole, after its last batch, or failed.
using AnswerEnd = std::variant<WholeAnswer, BatchesEnd, FailedAnswer>;

}  // namespace vitrova::ipc
