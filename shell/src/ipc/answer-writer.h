#pragma once

// How an answer leaves the shell, written as it is made: whole, as one JSON
// text for the reply; or, for a page whose web process runs the application's
// extension and an answer of more than one piece, as a run of sealed memory
// files of pieces (ipc/call-protocol.h), each handed on as soon as it is full,
// so that the page parses the first rows while the shell still reads the
// later ones.

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/file-descriptor.h"
#include "core/move-only-function.h"
#include "core/sealed-memory-file.h"
#include "ipc/answer-end.h"
#include "ipc/answer-limit.h"
#include "ipc/answer-pieces.h"
#include "ipc/element-text.h"
#include "ipc/reply.h"

namespace vitrova::ipc {

struct AnswerSizes {
    std::size_t shared_from;                       // answers whose text reaches this many bytes are shared
    std::size_t piece_bytes;                       // about this many bytes of JSON text per piece
    std::size_t batch_bytes;                       // a batch is handed on once its file holds this many bytes
    std::size_t most_bytes{k_answer_limit_bytes};  // an answer's text may hold no more
};

class AnswerWriter {
public:
    // Takes every batch as soon as it is sealed, in order, on the writing thread; false when nobody
    // takes the answer any more, which ends the writing.
    using BatchSink = core::MoveOnlyFunction<bool(AnswerBatch)>;

    // Without `batches`, nothing is shared: every answer is whole.
    explicit AnswerWriter(const AnswerSizes& sizes, BatchSink batches = nullptr)
        : m_sizes(sizes), m_batches(std::move(batches)), m_cutter(sizes.piece_bytes) {}

    // The next element of a list answer; it is let go of once written.
    void add(ElementText element);
    // The answer's end: the elements after those added, or the whole answer when none were; or its
    // error. Past `most_bytes` the answer fails, whatever was handed on before.
    [[nodiscard]] AnswerEnd finish(Answer rest);

private:
    void take_rest(Answer rest);
    [[nodiscard]] bool counted(std::size_t bytes);  // false once the answer is past its limit
    [[nodiscard]] AnswerEnd whole_end();
    [[nodiscard]] AnswerEnd shared_end();
    [[nodiscard]] AnswerEnd failed_end();
    void put(std::string piece);
    void share();                          // every piece from now on goes into batches
    void write(const std::string& piece);  // into the batch being written, once the answer is shared
    void hand_on(bool last);

    AnswerSizes m_sizes;
    BatchSink m_batches;
    std::size_t m_bytes{0};  // of the answer's text so far
    bool m_added{false};
    std::optional<std::string> m_failure;
    // Without `batches`: the answer so far, a list's elements or a value's text.
    std::vector<ElementText> m_elements;
    std::optional<std::string> m_value_text;
    // With `batches`:
    ElementCutter m_cutter;
    std::vector<std::string> m_held;  // pieces not in a file: all of them until the answer is shared
    std::size_t m_held_bytes{0};
    bool m_shared{false};
    std::optional<core::SealedMemoryFileWriter> m_file;  // the batch being written
    std::vector<std::uint64_t> m_piece_ends;
    std::uint64_t m_batches_written{0};
    PieceShape m_shape{PieceShape::elements};
};

}  // namespace vitrova::ipc
