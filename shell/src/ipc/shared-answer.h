#pragma once

// One shared answer on its way to the page, from the shell's side: the batches the writer sealed,
// which of them the extension was handed and holds, what the page was told and has taken, and the
// replies that wait. It does nothing itself outside of what its peer (the route: the extension and
// the page's replies) is told to do, so that it runs without a web view. Main thread only.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/move-only-function.h"
#include "ipc/answer-writer.h"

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

struct SharedAnswerLimits {
    // Batches handed to the extension past those the page has taken.
    std::size_t batches_ahead;
    // How long the page may leave an answer it was told of untaken before it is let go of.
    AnswerClock::duration untaken_for;
};

class SharedAnswer {
public:
    // A reply to one of the page's messages; it is given once.
    using Reply = core::MoveOnlyFunction<void(std::string)>;

    struct Peer {
        core::MoveOnlyFunction<void(SharedBatch)> hand_on;  // to the extension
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
    enum class Writing : std::uint8_t { writing, written, failed };

    SharedAnswer(std::string id, const SharedAnswerLimits& limits, AnswerBudget& budget, Peer peer,
                 Reply call);
    SharedAnswer(const SharedAnswer&) = delete;
    SharedAnswer& operator=(const SharedAnswer&) = delete;
    SharedAnswer(SharedAnswer&&) = delete;
    SharedAnswer& operator=(SharedAnswer&&) = delete;
    ~SharedAnswer();

    // From the writer, in order: each sealed batch, then the end.
    void batch_written(SharedBatch batch);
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
    [[nodiscard]] Writing writing() const { return m_writing; }
    // False once nobody will take the answer: the writer may stop.
    [[nodiscard]] std::shared_ptr<const std::atomic<bool>> wanted() const { return m_wanted; }

private:
    void hand_on_more();
    void advance();
    void fail(std::string_view text);
    void finish();  // the page is done with it
    void let_go();  // of every batch not yet taken: its bytes go back to the budget
    void give_back_taken();
    void reply(Reply& to, std::string text);

    std::string m_id;
    SharedAnswerLimits m_limits;
    AnswerBudget& m_budget;
    Peer m_peer;
    Page m_page{Page::calling};
    Writing m_writing{Writing::writing};
    Reply m_call;
    Reply m_ask;
    std::deque<SharedBatch> m_written;       // not yet handed on
    std::deque<std::size_t> m_handed_bytes;  // of the batches handed on and not yet taken, in order
    std::size_t m_handed{0};
    std::size_t m_held{0};
    std::size_t m_told{0};
    std::size_t m_taken{0};
    bool m_whole{false};
    std::optional<std::string> m_failure;                  // for the page's next ask
    std::optional<AnswerClock::time_point> m_taking_seen;  // the first expire() that saw it taking
    std::shared_ptr<std::atomic<bool>> m_wanted{std::make_shared<std::atomic<bool>>(true)};
};

}  // namespace vitrova::ipc
