#include "ipc/pending-answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vitrova::ipc {
namespace {

using namespace std::chrono_literals;

constexpr PendingAnswerLimits k_limits{.batches_ahead = 2, .untaken_for = 60s};

AnswerBatch batch_of(std::size_t bytes, std::uint64_t number, bool last = false,
                     PieceShape shape = PieceShape::elements) {
    return AnswerBatch{.file = {}, .piece_ends = {bytes}, .shape = shape, .number = number, .last = last};
}

// One answer with what it did outside itself: the batches handed to the extension (by number),
// whether it told the extension to let go, and every reply the page got, in order.
struct Watched {
    std::vector<std::uint64_t> handed;
    bool dropped{false};
    std::vector<std::string> replies;
    PendingAnswer answer;

    Watched(std::string id, AnswerBudget& budget)
        : answer(std::move(id), k_limits, budget,
                 PendingAnswer::Peer{.hand_on = [this](AnswerBatch batch) { handed.push_back(batch.number); },
                                     .drop = [this] { dropped = true; }},
                 reply()) {}

    PendingAnswer::Reply reply() {
        return [this](std::string text) { replies.push_back(std::move(text)); };
    }
    // The extension holds every batch handed to it so far.
    void hold_all(std::size_t& held) {
        for (; held < handed.size(); ++held) {
            answer.batch_held("");
        }
    }
};

TEST(PendingAnswer, IsTakenInOrderWithAFewBatchesAheadOfThePage) {
    AnswerBudget budget(1000);
    Watched watched("4", budget);
    for (std::uint64_t i = 0; i < 5; ++i) {
        watched.answer.batch_written(batch_of(10, i, i == 4));
    }
    watched.answer.ended(BatchesEnd{});
    EXPECT_EQ(watched.handed, (std::vector<std::uint64_t>{0, 1})) << "two ahead of what the page took";
    EXPECT_EQ(budget.held(), 50U);
    EXPECT_TRUE(watched.replies.empty()) << "the call waits until the extension holds a batch";

    std::size_t held = 0;
    watched.hold_all(held);
    EXPECT_EQ(watched.replies, (std::vector<std::string>{"*4"}));
    EXPECT_EQ(watched.answer.page(), PendingAnswer::Page::taking);

    // Each ask says the page took all it was told of: the next batch goes, and the page is told of
    // what is held past that.
    const std::vector<std::vector<std::uint64_t>> handed_after_ask{
        {0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}};
    for (const auto& expected : handed_after_ask) {
        watched.answer.asked(watched.reply());
        EXPECT_EQ(watched.handed, expected);
        EXPECT_EQ(watched.replies.back(), "*4");
        watched.hold_all(held);
    }
    watched.answer.asked(watched.reply());
    EXPECT_EQ(watched.replies.back(), ".");
    EXPECT_EQ(watched.replies.size(), 6U);
    EXPECT_EQ(watched.answer.page(), PendingAnswer::Page::done);
    EXPECT_EQ(budget.held(), 0U);
    EXPECT_FALSE(watched.dropped);
    EXPECT_FALSE(watched.answer.wanted()->load());
}

TEST(PendingAnswer, AWholeAnswerIsTakenWithoutAsking) {
    AnswerBudget budget(1000);
    Watched watched("5", budget);
    watched.answer.batch_written(batch_of(100, 0, true, PieceShape::whole));
    watched.answer.ended(BatchesEnd{.shape = PieceShape::whole});
    watched.answer.batch_held("");
    EXPECT_EQ(watched.replies, (std::vector<std::string>{"@5"}));
    EXPECT_EQ(watched.answer.page(), PendingAnswer::Page::done);
    EXPECT_EQ(budget.held(), 0U);

    // So is an answer that was never shared.
    Watched small("6", budget);
    small.answer.ended(WholeAnswer{.text = "[1]"});
    EXPECT_EQ(small.replies, (std::vector<std::string>{"=[1]"}));
    EXPECT_EQ(small.answer.page(), PendingAnswer::Page::done);
}

TEST(PendingAnswer, AFailureHalfWayReachesThePageAndNothingOfTheAnswerStays) {
    struct Case {
        const char* what;
        bool asking;  // the page's ask waits as it fails
    };
    for (const Case& failing : {Case{"while the page takes", false}, Case{"while the page asks", true}}) {
        AnswerBudget budget(1000);
        Watched watched("7", budget);
        std::size_t held = 0;
        for (std::uint64_t i = 0; i < 3; ++i) {
            watched.answer.batch_written(batch_of(10, i));
        }
        watched.hold_all(held);
        while (failing.asking && watched.answer.page() != PendingAnswer::Page::asking) {
            watched.answer.asked(watched.reply());
            watched.hold_all(held);
        }
        watched.answer.ended(FailedAnswer{.text = "integer overflow"});
        EXPECT_TRUE(watched.dropped) << failing.what << ": the extension lets go of what it holds";
        EXPECT_EQ(budget.held(), 0U) << failing.what;
        EXPECT_FALSE(watched.answer.wanted()->load()) << failing.what << ": the writer may stop";
        if (!failing.asking) {
            EXPECT_EQ(watched.answer.page(), PendingAnswer::Page::taking)
                << "the page hears of it when it asks";
            watched.answer.asked(watched.reply());
        }
        EXPECT_EQ(watched.replies.back(), "!integer overflow") << failing.what;
        EXPECT_EQ(watched.answer.page(), PendingAnswer::Page::done) << failing.what;

        // What comes late for it changes nothing.
        const std::size_t replies = watched.replies.size();
        watched.answer.batch_written(batch_of(10, 3));
        watched.answer.batch_held("");
        EXPECT_EQ(watched.replies.size(), replies) << failing.what;
        EXPECT_EQ(budget.held(), 0U) << failing.what;
    }

    // Before any batch was held, the call itself fails; so it does when the extension refuses one.
    AnswerBudget budget(1000);
    Watched refused("8", budget);
    refused.answer.batch_written(batch_of(10, 0));
    refused.answer.batch_held("the answer's pieces do not fit its file");
    EXPECT_EQ(refused.replies,
              (std::vector<std::string>{
                  "!the answer cannot be handed over: the answer's pieces do not fit its file"}));
    EXPECT_TRUE(refused.dropped);
}

TEST(PendingAnswer, AnAnswerNeverTakenIsLetGoOf) {
    AnswerBudget budget(1000);
    const AnswerClock::time_point start{};

    // Told of, never asked for again: let go of once the page had its time, not before.
    Watched untaken("9", budget);
    untaken.answer.batch_written(batch_of(10, 0));
    untaken.answer.batch_written(batch_of(10, 1));
    untaken.answer.batch_written(batch_of(10, 2));
    std::size_t held = 0;
    untaken.hold_all(held);
    untaken.answer.expire(start);
    untaken.answer.expire(start + k_limits.untaken_for - 1s);
    EXPECT_EQ(untaken.answer.page(), PendingAnswer::Page::taking);
    untaken.answer.expire(start + k_limits.untaken_for);
    EXPECT_EQ(untaken.answer.page(), PendingAnswer::Page::done);
    EXPECT_TRUE(untaken.dropped);
    EXPECT_EQ(budget.held(), 0U);
    untaken.answer.asked(untaken.reply());
    EXPECT_EQ(untaken.replies.back(), "!no more of answer 9");

    // A page that asks again has its time anew; one that waits for the writer never runs out.
    Watched asking("10", budget);
    asking.answer.batch_written(batch_of(10, 0));
    std::size_t asked_held = 0;
    asking.hold_all(asked_held);
    asking.answer.expire(start);
    asking.answer.asked(asking.reply());
    asking.answer.expire(start + 10 * k_limits.untaken_for);
    EXPECT_EQ(asking.answer.page(), PendingAnswer::Page::asking);

    // The page went: a waiting call hears so.
    Watched gone("11", budget);
    gone.answer.abandon("the page that called is gone");
    EXPECT_EQ(gone.replies, (std::vector<std::string>{"!the page that called is gone"}));
    EXPECT_FALSE(gone.dropped) << "nothing was handed on";
}

TEST(PendingAnswer, AnswersTogetherHoldNoMoreThanTheBudget) {
    AnswerBudget budget(100);
    Watched first("12", budget);
    Watched second("13", budget);
    first.answer.batch_written(batch_of(40, 0));
    second.answer.batch_written(batch_of(40, 0));
    std::size_t first_held = 0;
    std::size_t second_held = 0;
    first.hold_all(first_held);
    second.hold_all(second_held);
    EXPECT_EQ(first.replies, (std::vector<std::string>{"*12"}));
    EXPECT_EQ(second.replies, (std::vector<std::string>{"*13"}));

    // The second goes beyond: it fails, and what it held goes back; the first goes on.
    second.answer.batch_written(batch_of(40, 1));
    EXPECT_EQ(second.answer.page(), PendingAnswer::Page::taking);
    second.answer.asked(second.reply());
    EXPECT_EQ(second.replies.back(), "!the answers not yet taken would hold more than 0 MiB");
    EXPECT_EQ(budget.held(), 40U);

    first.answer.asked(first.reply());  // took its first: room again
    EXPECT_EQ(budget.held(), 0U);
    first.answer.batch_written(batch_of(40, 1, true));
    first.answer.ended(BatchesEnd{});
    first.hold_all(first_held);
    EXPECT_EQ(first.replies.back(), "*12");
    first.answer.asked(first.reply());
    EXPECT_EQ(first.replies.back(), ".");
}

TEST(PendingAnswer, RefusesAsksOutOfTurn) {
    AnswerBudget budget(1000);
    Watched watched("14", budget);
    watched.answer.asked(watched.reply());
    EXPECT_EQ(watched.replies, (std::vector<std::string>{"!no more of answer 14"}))
        << "the call has no reply yet";
    watched.answer.batch_written(batch_of(10, 0));
    watched.answer.batch_held("");
    watched.answer.asked(watched.reply());
    watched.answer.asked(watched.reply());
    EXPECT_EQ(watched.replies.back(), "!answer 14 is asked for already");
    EXPECT_EQ(watched.answer.page(), PendingAnswer::Page::asking) << "the first ask still waits";
}

}  // namespace
}  // namespace vitrova::ipc
