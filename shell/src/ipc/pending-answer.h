#pragma once

// One answer on its way to the page, from the call to its last reply. A small answer is one reply;
// a large one goes as batches through the extension, and this is their state: the batches the writer
// sealed, which of them the extension was handed and holds, what the page was told and has taken,
// and the replies that wait. It does nothing itself outside of what its peer (the route: the
// extension and the page's replies) is told to do, so that it runs without a web view. Main thread
// only.
//
// Two small state machines, the page's and the writer's:
//   page:   calling --first batch held--> taking --asks "n"--> asking --more held--> taking ...
//           any --end told, failure, abandon, expiry--> done
//   writer: writing --ended--> written;  writing --failed, or a batch refused--> failed

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/move-only-function.h"
#include "ipc/answer-end.h"

namespace vitrova::ipc {

using AnswerClock = std::chrono::steady_clock;

// What all shared answers together hold in memory files that the page has not taken yet, against
// one limit: past it, the answer that would go beyond fails.
class AnswerBudget {
public:
    explicit AnswerBudget(std::size_t limit_bytes) : m_limit(limit_bytes) {}

    [[nodiscard]] bool take(std::size_t bytes) {
        if (bytes > m_limit - m_held) {
            return false;
        }
        m_held += bytes;
        return true;
    }
    void give_back(std::size_t bytes) { m_held -= bytes; }
    [[nodiscard]] std::size_t held() const { return m_held; }
    [[nodiscard]] std::size_t limit() const { return m_limit; }

private:
    std::size_t m_limit;
    std::size_t m_held{0};
};

struct PendingAnswerLimits {
    // Batches handed to the extension past those the page has taken.
    std::size_t batches_ahead;
    // How long the page may leave an answer it was told of untaken before it is let go of.
    AnswerClock::duration untaken_for;
};

class PendingAnswer {
public:
    // A reply to one of the page's messages; it is given once.
    using Reply = core::MoveOnlyFunction<void(std::string)>;

    struct Peer {
        core::MoveOnlyFunction<void(AnswerBatch)> hand_on;  // to the extension
        core::MoveOnlyFunction<void()> drop;                // the extension lets go of the answer
    };

    // Where the page is with the answer.
    enum class Page : std::uint8_t {
        calling,  // its call waits for the first reply
        taking,   // it was told of every batch held and takes them
        asking,   // its ask for more waits
        done,     // it has had the answer's end or its failure; nothing is held for it
    };
    // Where the writer is.
    enum class Writer : std::uint8_t {
        writing,  // batches may still come
        written,  // the answer ended well: every batch has come
        failed,   // it failed, or a batch was refused: nothing more is handed on
    };

    PendingAnswer(std::string id, const PendingAnswerLimits& limits, AnswerBudget& budget, Peer peer,
                  Reply call);
    PendingAnswer(const PendingAnswer&) = delete;
    PendingAnswer& operator=(const PendingAnswer&) = delete;
    PendingAnswer(PendingAnswer&&) = delete;
    PendingAnswer& operator=(PendingAnswer&&) = delete;
    ~PendingAnswer();

    // From the writer, in order: each sealed batch, then the end.
    void batch_written(AnswerBatch batch);
    void ended(AnswerEnd end);
    // The extension holds the next batch handed to it, or refused it (a text).
    void batch_held(std::string_view refused);
    // The page asks for more: it has taken every batch it was told of.
    void asked(Reply ask);
    // The page stays away: its document went.
    void abandon(std::string_view why);
    // Called now and then: an answer the page has been taking since before the `untaken_for` that
    // ends at `now`, without asking again, is let go of.
    void expire(AnswerClock::time_point now);

    [[nodiscard]] Page page() const { return m_page; }
    // False once nobody will take the answer: the writer may stop.
    [[nodiscard]] std::shared_ptr<const std::atomic<bool>> wanted() const { return m_wanted; }

private:
    void hand_on_ahead();  // batches written, as far as the page may be ahead of
    void tell_page();      // of batches held or of the end, if its call or ask waits
    void fail(std::string_view text);
    void finish();  // the page is done with it
    void let_go();  // of every batch not yet taken: its bytes go back to the budget
    void give_back_taken();
    void reply(Reply& to, std::string text);

    std::string m_id;
    PendingAnswerLimits m_limits;
    AnswerBudget& m_budget;
    Peer m_peer;
    Page m_page{Page::calling};
    Writer m_writer{Writer::writing};
    Reply m_call;                       // the page's call, until its first reply
    Reply m_ask;                        // the page's ask for more, while it waits
    std::deque<AnswerBatch> m_written;  // sealed, not yet handed to the extension
    // Counts of batches from the answer's first, each at most the one before it:
    std::size_t m_handed{0};  // handed to the extension
    std::size_t m_held{0};    // that the extension said it holds
    std::size_t m_told{0};    // that the page was told of
    std::size_t m_taken{0};   // that the page has taken (it asks again once it took all it was told of)
    std::deque<std::size_t> m_untaken_bytes;  // of each batch handed on and not yet taken, in order
    bool m_one_piece{false};                  // the answer is one piece, not a list's elements
    std::optional<std::string> m_failure;     // for the page's next ask
    std::optional<AnswerClock::time_point> m_taking_seen;  // the first expire() that saw it taking
    std::shared_ptr<std::atomic<bool>> m_wanted{std::make_shared<std::atomic<bool>>(true)};
};

}  // namespace vitrova::ipc
