#include "ipc/shared-answer.h"

#include <optional>
#include <utility>

#include "core/sealed-memory-file.h"
#include "ipc/message-framing.h"

namespace vitrova::ipc {

namespace {

// Keeps the first pieces in memory until their text reaches the sizes' limit, then moves them and
// every later piece into the memory file.
class PieceCollector {
public:
    explicit PieceCollector(std::size_t shared_from) : m_shared_from(shared_from) {}

    core::Result<void> add(std::string piece) {
        m_held_bytes += piece.size();
        m_held.push_back(std::move(piece));
        if (!m_file && m_held_bytes >= m_shared_from) {
            core::Result<core::SealedMemoryFileWriter> file =
                core::SealedMemoryFileWriter::create("vitrova-answer");
            if (!file) {
                return file.error();
            }
            m_file.emplace(std::move(file).value());
        }
        if (!m_file) {
            return {};
        }
        for (std::string& held : m_held) {
            if (core::Result<void> written = m_file->append(held); !written) {
                return written;
            }
            m_piece_ends.push_back(m_file->size());
            std::string().swap(held);  // the text is in the file now
        }
        m_held.clear();
        return {};
    }

    [[nodiscard]] bool shared() const noexcept { return m_file.has_value(); }
    [[nodiscard]] std::vector<std::string> take_held() { return std::move(m_held); }

    [[nodiscard]] core::Result<SharedAnswer> seal(PieceShape shape) && {
        core::Result<core::FileDescriptor> file = std::move(*m_file).seal();
        if (!file) {
            return file.error();
        }
        return SharedAnswer{
            .file = std::move(file).value(), .piece_ends = std::move(m_piece_ends), .shape = shape};
    }

private:
    std::size_t m_shared_from;
    std::vector<std::string> m_held;
    std::size_t m_held_bytes{0};
    std::optional<core::SealedMemoryFileWriter> m_file;
    std::vector<std::uint64_t> m_piece_ends;
};

}  // namespace

OutgoingAnswer prepare_answer(Answer answer, const SharedAnswerSizes& sizes, std::string_view answer_id) {
    if (!answer.ok()) {
        return std::vector<std::string>{error_piece(answer.error().message)};
    }
    PieceCollector collector(sizes.shared_from);
    const core::Result<PieceShape> shape =
        cut_into_pieces(std::move(answer).value(), sizes.piece_bytes,
                        [&collector](std::string piece) { return collector.add(std::move(piece)); });
    if (!shape) {
        return std::vector<std::string>{error_piece(shape.error().message)};
    }
    if (!collector.shared()) {
        return frame_pieces(collector.take_held(), answer_id);
    }
    core::Result<SharedAnswer> shared = std::move(collector).seal(shape.value());
    if (!shared) {
        return std::vector<std::string>{error_piece(shared.error().message)};
    }
    return std::move(shared).value();
}

}  // namespace vitrova::ipc
