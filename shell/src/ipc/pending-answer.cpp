/*
 * Follows one answer from the page's call to its last reply. Each sealed batch is charged to the
 * shared budget and queued, then handed to the peer only while fewer than batches_ahead are out
 * past what the page has taken. The extension's confirmations drive tell_page, which answers the
 * waiting call or ask. Bytes go back to the budget when an ask shows the page took all it was told
 * of, or when the answer is let go of. fail and finish both clear m_wanted and release bytes; a
 * failure while the page is taking waits in m_failure for its next ask.
 */
#include "ipc/pending-answer.h"

#include <string>
#include <utility>

#include "ipc/message-framing.h"

namespace vitrova::ipc {

namespace {

std::size_t bytes_of(const AnswerBatch& batch) {
    // piece_ends are the offsets where each piece ends in the batch's file, so the last one is the
    // batch's size; a batch with no pieces costs 0.
    return batch.piece_ends.empty() ? 0 : static_cast<std::size_t>(batch.piece_ends.back());
}

}  // namespace

PendingAnswer::PendingAnswer(std::string id, const PendingAnswerLimits& limits, AnswerBudget& budget,
                             Peer peer, Reply call)
    : m_id(std::move(id)),
      m_limits(limits),
      m_budget(budget),
      m_peer(std::move(peer)),
      m_call(std::move(call)) {}

PendingAnswer::~PendingAnswer() {
    // Whatever state the answer is in, the writer is told to stop and every byte still charged
    // goes back to the budget.
    m_wanted->store(false);
    let_go();
}

void PendingAnswer::batch_written(AnswerBatch batch) {
    if (m_page == Page::done || m_writer != Writer::writing) {
        return;  // the file goes with the batch
    }
    if (!m_budget.take(bytes_of(batch))) {
        // Shifting by 20 gives whole MiB, rounded down: a limit of 67108864 bytes reads as 64.
        fail("the answers not yet taken would hold more than " + std::to_string(m_budget.limit() >> 20U) +
             " MiB");
        return;
    }
    // The latest batch's shape decides the first reply's marker in tell_page.
    m_one_piece = batch.shape == PieceShape::whole;
    m_written.push_back(std::move(batch));
    hand_on_ahead();
}

void PendingAnswer::ended(AnswerEnd end) {
    if (m_page == Page::done || m_writer != Writer::writing) {
        return;
    }
    if (auto* failed = std::get_if<FailedAnswer>(&end)) {
        fail(failed->text);
        return;
    }
    if (auto* whole = std::get_if<WholeAnswer>(&end)) {
        // Nothing was shared: the call has its answer at once.
        m_writer = Writer::written;
        // reply() does nothing if the call was already answered.
        reply(m_call, whole_reply(std::move(whole->text)));
        finish();
        return;
    }
    m_writer = Writer::written;
    tell_page();
}

void PendingAnswer::batch_held(std::string_view refused) {
    // Confirmations still count after the writer ended well; only a failure or done stops them.
    if (m_page == Page::done || m_writer == Writer::failed) {
        return;
    }
    if (!refused.empty()) {
        fail("the answer cannot be handed over: " + std::string(refused));
        return;
    }
    // Confirmations arrive in the order the batches were handed on, so a count is enough.
    m_held += 1;
    tell_page();
}

void PendingAnswer::asked(Reply ask) {
    // While calling, the page has had no shared reply and so has nothing to ask more of.
    if (m_page == Page::calling || m_page == Page::done) {
        reply(ask, failed_reply("no more of answer " + m_id));
        return;
    }
    if (m_page == Page::asking) {
        reply(ask, failed_reply("answer " + m_id + " is asked for already"));
        return;
    }
    if (m_failure) {
        reply(ask, failed_reply(*m_failure));
        finish();
        return;
    }
    m_ask = std::move(ask);
    m_page = Page::asking;
    // The expiry clock starts again the next time the page is taking.
    m_taking_seen.reset();
    // The ask means everything told was taken, which frees budget and room ahead, so more may be
    // handed on and the ask may be answered at once.
    give_back_taken();
    hand_on_ahead();
    tell_page();
}

void PendingAnswer::abandon(std::string_view why) {
    if (m_page != Page::done) {
        // fail gives the reason to a waiting reply and drops what the peer holds; finish then
        // makes the answer done even where fail only stored the failure or had nothing to do.
        fail(why);
        finish();
    }
}

void PendingAnswer::expire(AnswerClock::time_point now) {
    // The first call that sees taking only records the time; a later one at least untaken_for
    // after it abandons. With 30 s, seen at 0, a call at 20 does nothing and one at 30 abandons.
    if (m_page != Page::taking) {
        m_taking_seen.reset();
        return;
    }
    if (!m_taking_seen) {
        m_taking_seen = now;
    } else if (now - *m_taking_seen >= m_limits.untaken_for) {
        abandon("the answer was not taken in time");
    }
}

void PendingAnswer::give_back_taken() {
    // Every batch told of counts as taken, oldest first; the loop also stops when let_go has
    // emptied the byte queue.
    for (; m_taken < m_told && !m_untaken_bytes.empty(); ++m_taken) {
        m_budget.give_back(m_untaken_bytes.front());
        m_untaken_bytes.pop_front();
    }
}

void PendingAnswer::hand_on_ahead() {
    // m_handed - m_taken is the count the extension holds untaken: with batches_ahead 2, handed 3
    // and taken 1, nothing more goes.
    while (!m_written.empty() && m_handed - m_taken < m_limits.batches_ahead) {
        // The bytes are recorded before the batch is handed on, so let_go can still return them if
        // the peer refuses.
        m_untaken_bytes.push_back(bytes_of(m_written.front()));
        AnswerBatch batch = std::move(m_written.front());
        m_written.pop_front();
        m_handed += 1;
        m_peer.hand_on(std::move(batch));
        // hand_on may call batch_held with a refusal at once, and fail then empties m_written.
        if (m_writer == Writer::failed) {
            return;  // the peer refused it
        }
    }
}

void PendingAnswer::tell_page() {
    // True only when the writer ended well, nothing waits to be handed on, and every handed batch
    // is confirmed.
    const bool all_held = m_writer == Writer::written && m_written.empty() && m_held == m_handed;
    if (m_page == Page::calling && m_held > 0) {
        reply(m_call, shared_reply(m_one_piece, m_id));
        m_told = m_held;
        m_page = Page::taking;
        if (m_one_piece && all_held) {
            finish();  // one piece, taken without asking
        }
        return;
    }
    if (m_page != Page::asking) {
        return;
    }
    if (m_held > m_told) {
        reply(m_ask, shared_reply(/*whole=*/false, m_id));
        m_told = m_held;
        m_page = Page::taking;
    } else if (all_held) {
        reply(m_ask, ended_reply());
        finish();
    }
}

void PendingAnswer::fail(std::string_view text) {
    // A second failure, or one after done, changes nothing.
    if (m_writer == Writer::failed || m_page == Page::done) {
        return;
    }
    m_writer = Writer::failed;
    m_wanted->store(false);
    let_go();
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

void PendingAnswer::finish() {
    m_page = Page::done;
    m_wanted->store(false);
    let_go();
}

void PendingAnswer::let_go() {
    // std::exchange empties each queue, so a later call cannot give the same bytes back twice.
    for (const AnswerBatch& batch : std::exchange(m_written, {})) {
        m_budget.give_back(bytes_of(batch));
    }
    for (const std::size_t bytes : std::exchange(m_untaken_bytes, {})) {
        m_budget.give_back(bytes);
    }
}

void PendingAnswer::reply(Reply& to, std::string text) {
    if (to) {
        // The member is emptied before the call, so a reply runs once even if its callback
        // re-enters.
        Reply once = std::move(to);
        to = nullptr;
        once(std::move(text));
    }
}

}  // namespace vitrova::ipc
