/*
 * Holds the state of one answer shared with the page in batches. Sealed batches are charged to the
 * shared budget, queued, and passed to the peer while no more than batches_ahead remain untaken.
 * The extension's confirmations let advance answer the call, or the page's later ask, with a
 * shared reply or the end. Bytes return to the budget when an ask shows the told batches were
 * taken, or on failure, finish or destruction.
 */
#include "ipc/shared-answer.h"

#include <utility>

#include "ipc/message-framing.h"

namespace vitrova::ipc {

namespace {

std::size_t bytes_of(const SharedBatch& batch) {
    // The last piece end is the batch's byte size; an empty batch is counted as 0.
    return batch.piece_ends.empty() ? 0 : static_cast<std::size_t>(batch.piece_ends.back());
}

}  // namespace

SharedAnswer::SharedAnswer(std::string id, const SharedAnswerLimits& limits, AnswerBudget& budget, Peer peer,
                           Reply call)
    : m_id(std::move(id)),
      m_limits(limits),
      m_budget(budget),
      m_peer(std::move(peer)),
      m_call(std::move(call)) {}

SharedAnswer::~SharedAnswer() {
    // The writer learns nobody will take the answer, and all charged bytes go back, in any state.
    m_wanted->store(false);
    let_go();
}

void SharedAnswer::batch_written(SharedBatch batch) {
    // A batch that arrives too late is dropped along with its file.
    if (m_page == Page::done || m_writing != Writing::writing) {
        return;  // the file goes with the batch
    }
    if (!m_budget.take(bytes_of(batch))) {
        fail("the answers not yet taken would hold more than " + std::to_string(m_budget.limit() >> 20U) +
             " MiB");
        return;
    }
    // The most recent batch's shape decides whether the first reply marks one whole piece.
    m_whole = batch.shape == PieceShape::whole;
    m_written.push_back(std::move(batch));
    hand_on_more();
}

void SharedAnswer::ended(AnswerEnd end) {
    if (m_page == Page::done || m_writing != Writing::writing) {
        return;
    }
    if (auto* failed = std::get_if<FailedAnswer>(&end)) {
        fail(failed->text);
        return;
    }
    if (auto* whole = std::get_if<WholeAnswer>(&end)) {
        // Nothing was shared: the call has its answer at once.
        m_writing = Writing::written;
        reply(m_call, whole_reply(std::move(whole->text)));
        finish();
        return;
    }
    // A shared answer's end only marks the writer done; advance decides whether a waiting ask
    // hears the end now.
    m_writing = Writing::written;
    advance();
}

void SharedAnswer::batch_held(std::string_view refused) {
    if (m_page == Page::done || m_writing == Writing::failed) {
        return;
    }
    // A refusal text fails the answer; an empty text means the extension holds one more batch, in
    // handed order.
    if (!refused.empty()) {
        fail("the answer cannot be handed over: " + std::string(refused));
        return;
    }
    m_held += 1;
    advance();
}

void SharedAnswer::asked(Reply ask) {
    // A page still calling has no answer id yet, and a done answer holds nothing more.
    if (m_page == Page::calling || m_page == Page::done) {
        reply(ask, failed_reply("no more of answer " + m_id));
        return;
    }
    if (m_page == Page::asking) {
        reply(ask, failed_reply("answer " + m_id + " is asked for already"));
        return;
    }
    // The stored failure answers this ask, and the answer is done.
    if (m_failure) {
        reply(ask, failed_reply(*m_failure));
        finish();
        return;
    }
    m_ask = std::move(ask);
    m_page = Page::asking;
    m_taking_seen.reset();
    // Taking the told batches as taken frees budget and room for hand_on_more, and advance may
    // answer the ask at once.
    give_back_taken();
    hand_on_more();
    advance();
}

void SharedAnswer::abandon(std::string_view why) {
    // fail alone leaves a taking page waiting for its next ask, so finish makes it done at once.
    if (m_page != Page::done) {
        fail(why);
        finish();
    }
}

void SharedAnswer::expire(AnswerClock::time_point now) {
    if (m_page != Page::taking) {
        m_taking_seen.reset();
        return;
    }
    // The clock starts at the first check that sees taking, so the real wait may run up to one
    // check longer than untaken_for.
    if (!m_taking_seen) {
        m_taking_seen = now;
    } else if (now - *m_taking_seen >= m_limits.untaken_for) {
        abandon("the answer was not taken in time");
    }
}

void SharedAnswer::give_back_taken() {
    // Stops at m_told, or when the byte queue has already been emptied.
    for (; m_taken < m_told && !m_handed_bytes.empty(); ++m_taken) {
        m_budget.give_back(m_handed_bytes.front());
        m_handed_bytes.pop_front();
    }
}

void SharedAnswer::hand_on_more() {
    // With batches_ahead 3 and taken 2, batches go out until m_handed reaches 5.
    while (!m_written.empty() && m_handed - m_taken < m_limits.batches_ahead) {
        m_handed_bytes.push_back(bytes_of(m_written.front()));
        SharedBatch batch = std::move(m_written.front());
        m_written.pop_front();
        m_handed += 1;
        m_peer.hand_on(std::move(batch));
        // hand_on can report a refusal at once through batch_held, and that fail has emptied
        // m_written.
        if (m_writing == Writing::failed) {
            return;  // the peer refused it
        }
    }
}

void SharedAnswer::advance() {
    const bool all_held = m_writing == Writing::written && m_written.empty() && m_held == m_handed;
    // The first confirmed batch answers the call; a single whole piece that is fully held needs no
    // ask, so the answer is done.
    if (m_page == Page::calling && m_held > 0) {
        reply(m_call, shared_reply(m_whole, m_id));
        m_told = m_held;
        m_page = Page::taking;
        if (m_whole && all_held) {
            finish();  // one piece, taken without asking
        }
        return;
    }
    if (m_page != Page::asking) {
        return;
    }
    // New batches confirmed since the last telling answer the ask; otherwise the end is sent only
    // once everything is written and held.
    if (m_held > m_told) {
        reply(m_ask, shared_reply(/*whole=*/false, m_id));
        m_told = m_held;
        m_page = Page::taking;
    } else if (all_held) {
        reply(m_ask, ended_reply());
        finish();
    }
}

void SharedAnswer::fail(std::string_view text) {
    if (m_writing == Writing::failed || m_page == Page::done) {
        return;
    }
    m_writing = Writing::failed;
    m_wanted->store(false);
    let_go();
    // The extension is told to drop the answer only if it was handed a batch.
    if (m_handed > 0) {
        m_peer.drop();
    }
    if (m_page == Page::calling) {
        reply(m_call, failed_reply(text));
        finish();
    } else if (m_page == Page::asking) {
        reply(m_ask, failed_reply(text));
        finish();
    } else {
        m_failure = std::string(text);  // the page hears of it when it next asks
    }
}

void SharedAnswer::finish() {
    m_page = Page::done;
    m_wanted->store(false);
    let_go();
}

void SharedAnswer::let_go() {
    // Both queues are emptied while being walked, so their bytes are given back only once.
    for (const SharedBatch& batch : std::exchange(m_written, {})) {
        m_budget.give_back(bytes_of(batch));
    }
    for (const std::size_t bytes : std::exchange(m_handed_bytes, {})) {
        m_budget.give_back(bytes);
    }
}

void SharedAnswer::reply(Reply& to, std::string text) {
    if (to) {
        // The member is cleared before the call, so the same reply never runs twice.
        Reply once = std::move(to);
        to = nullptr;
        once(std::move(text));
    }
}

}  // namespace vitrova::ipc
