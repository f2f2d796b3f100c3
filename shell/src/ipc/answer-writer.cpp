/*
 * Writes one answer either as a single JSON text or as a run of sealed batches. Elements arrive
 * through add() and the rest through finish(); every text is counted against most_bytes before it
 * is kept, and the first failure is kept in m_failure, which each later step checks so that
 * nothing more is written. Without a batch sink the elements are kept and joined at the end; with
 * one they are cut into pieces, held until they reach shared_from bytes, then written into memory
 * files sealed and handed on as each fills.
 */
#include "ipc/answer-writer.h"

#include <algorithm>
#include <utility>

namespace vitrova::ipc {

void AnswerWriter::add(ElementText element) {
    // The comma before it, or the list's brackets.
    if (m_failure || !counted(element.bytes() + (m_added ? 1 : 2))) {
        return;
    }
    m_added = true;
    if (!m_batches) {
        m_elements.push_back(std::move(element));
        return;
    }
    for (std::string& piece : m_cutter.add(std::move(element))) {
        put(std::move(piece));
    }
}

AnswerEnd AnswerWriter::finish(Answer rest) {
    if (!m_failure) {
        take_rest(std::move(rest));
    }
    // A value answer already holds its text, so only a list answer has a cutter to flush.
    if (!m_failure && m_batches && !m_value_text) {
        for (std::string& piece : std::move(m_cutter).finish()) {
            put(std::move(piece));
        }
    }
    if (m_failure) {
        return failed_end();
    }
    AnswerEnd end = m_batches ? shared_end() : whole_end();
    // Sealing or handing on the last batch can itself fail, so the failure is checked again.
    return m_failure ? failed_end() : std::move(end);
}

AnswerEnd AnswerWriter::failed_end() {
    m_file.reset();
    m_held.clear();
    m_elements.clear();
    m_value_text.reset();
    return FailedAnswer{.text = std::move(*m_failure)};
}

void AnswerWriter::take_rest(Answer rest) {
    if (!rest.ok()) {
        m_failure = rest.error().message;
        return;
    }
    nlohmann::json& value = rest.value();
    if (value.is_array()) {
        for (nlohmann::json& element : value) {
            core::Result<ElementText> text = element_text(element);
            // Each element's JSON is released as soon as its text is made, so the answer is not
            // held twice.
            element = nullptr;
            if (!text) {
                m_failure = std::move(text).error().message;
                return;
            }
            add(std::move(text).value());
        }
        return;
    }
    if (m_added) {
        m_failure = "an answer sent by elements did not end as a list";
        return;
    }
    core::Result<std::string> text = whole_text(value);
    if (!text) {
        m_failure = std::move(text).error().message;
    } else if (counted(text.value().size())) {
        m_value_text = std::move(text).value();
    }
}

bool AnswerWriter::counted(std::size_t bytes) {
    // Written so it cannot overflow: with most_bytes 100 and 90 counted, 11 more fails and 10
    // passes, reaching exactly 100.
    if (bytes > m_sizes.most_bytes - std::min(m_bytes, m_sizes.most_bytes)) {
        m_failure = answer_too_large(m_sizes.most_bytes).message;
        return false;
    }
    m_bytes += bytes;
    return true;
}

AnswerEnd AnswerWriter::whole_end() {
    if (m_value_text) {
        return WholeAnswer{.text = std::move(*m_value_text)};
    }
    return WholeAnswer{.text = join_elements(std::move(m_elements))};
}

AnswerEnd AnswerWriter::shared_end() {
    if (m_value_text) {
        m_shape = PieceShape::whole;
        put(std::move(*m_value_text));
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
    return BatchesEnd{.shape = m_shape};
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
    const bool wanted = m_batches(AnswerBatch{.file = std::move(sealed).value(),
                                              .piece_ends = std::exchange(m_piece_ends, {}),
                                              .shape = m_shape,
                                              .number = m_batches_written++,
                                              .last = last});
    // A refused batch stops the answer: put() and write() write nothing more.
    if (!wanted) {
        m_failure = "nobody takes the answer";
    }
}

}  // namespace vitrova::ipc
