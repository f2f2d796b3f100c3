#include "ipc/answer-writer.h"

#include <utility>

namespace vitrova::ipc {

void AnswerWriter::add(nlohmann::json element) {
    if (m_failure) {
        return;
    }
    m_added = true;
    if (!m_batches) {
        m_elements.push_back(std::move(element));
        return;
    }
    core::Result<std::vector<std::string>> closed = m_cutter.add(element);
    element = nullptr;
    if (!closed) {
        m_failure = std::move(closed).error().message;
        return;
    }
    for (std::string& piece : closed.value()) {
        put(std::move(piece));
    }
}

AnswerEnd AnswerWriter::finish(Answer rest) {
    if (!m_failure && !rest.ok()) {
        m_failure = rest.error().message;
    }
    if (!m_failure && m_added && !rest.value().is_array()) {
        m_failure = "an answer sent by elements did not end as a list";
    }
    if (!m_failure && !m_batches) {
        if (m_added) {
            for (nlohmann::json& element : rest.value()) {
                m_elements.push_back(std::move(element));
            }
            rest = std::move(m_elements);
        }
        core::Result<std::string> text = whole_text(rest.value());
        if (!text) {
            return FailedAnswer{.text = std::move(text).error().message};
        }
        return WholeAnswer{.text = std::move(text).value()};
    }
    if (!m_failure && !m_added && !rest.value().is_array()) {
        m_shape = PieceShape::whole;
        core::Result<std::string> text = whole_text(rest.value());
        rest = nlohmann::json();
        if (text) {
            put(std::move(text).value());
        } else {
            m_failure = std::move(text).error().message;
        }
    } else if (!m_failure) {
        for (nlohmann::json& element : rest.value()) {
            add(std::move(element));
        }
        if (!m_failure) {
            for (std::string& piece : std::move(m_cutter).finish()) {
                put(std::move(piece));
            }
        }
    }
    if (!m_failure && !m_shared) {
        // One piece is the answer's whole text; more (texts that travel apart) go to the extension.
        if (m_held.size() == 1) {
            return WholeAnswer{.text = std::move(m_held.front())};
        }
        share();
    }
    if (!m_failure) {
        hand_on(/*last=*/true);
    }
    if (m_failure) {
        m_file.reset();
        m_held.clear();
        return FailedAnswer{.text = std::move(*m_failure)};
    }
    return SharedEnd{.shape = m_shape};
}

void AnswerWriter::put(std::string piece) {
    if (m_failure) {
        return;
    }
    if (m_shared) {
        write(piece);
        return;
    }
    m_held_bytes += piece.size();
    m_held.push_back(std::move(piece));
    if (m_held_bytes >= m_sizes.shared_from) {
        share();
    }
}

void AnswerWriter::share() {
    m_shared = true;
    for (std::string& held : std::exchange(m_held, {})) {
        write(held);
    }
}

void AnswerWriter::write(const std::string& piece) {
    // A full batch goes once the next piece shows that it was not the last.
    if (m_file && m_file->size() >= m_sizes.batch_bytes) {
        hand_on(/*last=*/false);
    }
    if (m_failure) {
        return;
    }
    if (!m_file) {
        core::Result<core::SealedMemoryFileWriter> file =
            core::SealedMemoryFileWriter::create("vitrova-answer");
        if (!file) {
            m_failure = file.error().message;
            return;
        }
        m_file.emplace(std::move(file).value());
    }
    if (core::Result<void> written = m_file->append(piece); !written) {
        m_failure = written.error().message;
        return;
    }
    m_piece_ends.push_back(m_file->size());
}

void AnswerWriter::hand_on(bool last) {
    if (!m_file) {
        return;
    }
    core::Result<core::FileDescriptor> sealed = std::move(*m_file).seal();
    m_file.reset();
    if (!sealed) {
        m_failure = sealed.error().message;
        return;
    }
    const bool wanted = m_batches(SharedBatch{.file = std::move(sealed).value(),
                                              .piece_ends = std::exchange(m_piece_ends, {}),
                                              .shape = m_shape,
                                              .number = m_batches_written++,
                                              .last = last});
    if (!wanted) {
        m_failure = "nobody takes the answer";
    }
}

}  // namespace vitrova::ipc
