/*
 * Drives InvokeHandler with small command tables. When a call's name matches an entry exactly, its
 * one named argument is read from the JSON arguments and its command runs inside a task handed to
 * a spawn function; that task answers the call once. HeldTasks stands in for the spawn, so a test
 * can see what happened before any task ran, and entries marked Workers::network go to a second
 * spawn instead. Unknown names make dispatch return false with the reply still pending. Bad
 * arguments, command errors and exceptions all come back as error answers from the task.
 */
#include "ipc/invoke-handler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "call-fixtures.h"
#include "core/worker-threads.h"

namespace vitrova::ipc {
namespace {

using testing_support::AnswerLog;
using testing_support::make_call;

// Tasks the test runs by hand, to see what happens in the task and what before it.
struct HeldTasks {
    std::vector<InvokeHandler::Task> tasks;
    // The returned spawn captures this, so the HeldTasks must outlive every dispatch made through
    // the handler.
    InvokeHandler::Spawn spawn() {
        return [this](InvokeHandler::Task task) { tasks.push_back(std::move(task)); };
    }
    // Runs the held tasks in spawn order, then drops them so a later call does not run them a
    // second time.
    void run_all() {
        for (auto& task : tasks) {
            task();
        }
        tasks.clear();
    }
};

// Two commands that take a url. The listing one turns the url "fail" into an io error and the url
// "throw" into an exception, for the error tests.
std::vector<CommandEntry> test_table() {
    return {
        CommandEntry{.name = "fetch_image_data_url",
                     .argument = "url",
                     .run = [](const std::string& url) -> core::Result<nlohmann::json> {
                         return nlohmann::json("image:" + url);
                     }},
        CommandEntry{.name = "fetch_listing_html",
                     .argument = "url",
                     .run = [](const std::string& url) -> core::Result<nlohmann::json> {
                         if (url == "fail") {
                             return core::make_error(core::ErrorCode::io, "Sayfa alinamadi: fail");
                         }
                         if (url == "throw") {
                             throw std::runtime_error("boom");
                         }
                         return nlohmann::json("page:" + url);
                     }},
    };
}

TEST(InvokeHandler, StartsAKnownCommandAsATaskAndAnswersFromIt) {
    HeldTasks held;
    const InvokeHandler handler(test_table(), held.spawn());
    AnswerLog log;
    Call call = make_call("fetch_listing_html", R"({"url":"https://example.test/ilan"})", log);

    ASSERT_TRUE(handler.dispatch(call));
    EXPECT_EQ(held.tasks.size(), 1U);
    EXPECT_EQ(log.count(), 0U);  // nothing runs on the routing thread
    held.run_all();
    ASSERT_TRUE(log.only().ok());
    EXPECT_EQ(log.only().value(), "page:https://example.test/ilan");
}

TEST(InvokeHandler, NetworkCommandsGoToTheirOwnWorkersAndTheOthersToTheGeneralOnes) {
    std::vector<CommandEntry> table = test_table();
    // Only the image command is moved to the network workers; the unmarked entries, the added one
    // included, run on the general spawn.
    table[0].workers = Workers::network;
    table.push_back(CommandEntry{
        .name = "verify_reset_code",
        .argument = "code",
        .run = [](const std::string&) -> core::Result<nlohmann::json> { return nlohmann::json(false); }});
    HeldTasks general;
    HeldTasks network;
    const InvokeHandler handler(std::move(table), general.spawn(), network.spawn());
    AnswerLog image;
    AnswerLog page;
    AnswerLog code;
    Call image_call = make_call("fetch_image_data_url", R"({"url":"a"})", image);
    Call page_call = make_call("fetch_listing_html", R"({"url":"b"})", page);
    Call code_call = make_call("verify_reset_code", R"({"code":"c"})", code);
    ASSERT_TRUE(handler.dispatch(image_call));
    ASSERT_TRUE(handler.dispatch(page_call));
    ASSERT_TRUE(handler.dispatch(code_call));
    EXPECT_EQ(network.tasks.size(), 1U);
    EXPECT_EQ(general.tasks.size(), 2U);
    general.run_all();
    // The image call stays unanswered even after every general task ran, because its task waits on
    // the network spawn.
    EXPECT_EQ(image.count(), 0U);
    EXPECT_EQ(page.only().value(), "page:b");
    EXPECT_EQ(code.only().value(), false);
    network.run_all();
    EXPECT_EQ(image.only().value(), "image:a");
}

TEST(InvokeHandler, OnlyTheExactNameMatches) {
    HeldTasks held;
    const InvokeHandler handler(test_table(), held.spawn());
    for (const std::string_view name :
         {"FETCH_LISTING_HTML", "Fetch_listing_html", "fetch_listing_html ", " fetch_listing_html",
          "fetch_listing_htm", "fetch_listing_html_x", "fetch_listing", "fetch_listing_htmL",
          "plugin:fetch_listing_html", ""}) {
        AnswerLog log;
        Call call = make_call(std::string(name), R"({"url":"x"})", log);
        // A near miss returns false and spawns nothing, which leaves the reply for the caller to
        // route elsewhere.
        EXPECT_FALSE(handler.dispatch(call)) << '"' << name << '"';
        EXPECT_TRUE(call.reply.pending()) << "the call stays unanswered for the router";
        call.reply = Reply();  // drop without the "ended without an answer" error
    }
    EXPECT_TRUE(held.tasks.empty());
}

TEST(InvokeHandler, ABadUrlArgumentIsAnsweredFromTheTaskNamingCommandAndArgument) {
    // Every one of these bodies still dispatches: missing, mistyped, null or misnamed arguments,
    // and bodies that are not a JSON object. The task then answers invalid_argument with a message
    // naming both the command and the argument.
    for (const std::string_view body :
         {R"({})", R"({"url":42})", R"({"url":null})", R"({"address":"x"})", R"([1,2])", "not json"}) {
        HeldTasks held;
        const InvokeHandler handler(test_table(), held.spawn());
        AnswerLog log;
        Call call = make_call("fetch_listing_html", body, log);
        ASSERT_TRUE(handler.dispatch(call)) << body;
        EXPECT_EQ(log.count(), 0U);
        held.run_all();
        const std::string text = log.error_text();
        EXPECT_NE(text.find("fetch_listing_html"), std::string::npos) << text;
        EXPECT_NE(text.find("url"), std::string::npos) << text;
        EXPECT_EQ(log.only().error().code, core::ErrorCode::invalid_argument);
    }
}

TEST(InvokeHandler, TheCommandsOwnFailureAndAThrowBecomeErrorAnswers) {
    HeldTasks held;
    const InvokeHandler handler(test_table(), held.spawn());
    AnswerLog failed;
    AnswerLog threw;
    Call fail_call = make_call("fetch_listing_html", R"({"url":"fail"})", failed);
    Call throw_call = make_call("fetch_listing_html", R"({"url":"throw"})", threw);
    ASSERT_TRUE(handler.dispatch(fail_call));
    ASSERT_TRUE(handler.dispatch(throw_call));
    held.run_all();
    // A command's own error message reaches the answer unchanged, while an exception's text is
    // carried inside the error message.
    EXPECT_EQ(failed.error_text(), "Sayfa alinamadi: fail");
    EXPECT_NE(threw.error_text().find("boom"), std::string::npos);
}

// Lets each task see whether the other one is running at the same time.
class Rendezvous {
public:
    // Counts this arrival, wakes the other waiter, and waits up to ten seconds for a second
    // arrival. It returns false when the other task never started in that time.
    bool arrive_and_wait_for_other() {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_arrived >= 2; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_arrived{0};
};

TEST(InvokeHandler, TwoCallsRunAtTheSameTimeAndEachGetsItsOwnAnswer) {
    Rendezvous rendezvous;
    std::vector<CommandEntry> table{
        CommandEntry{.name = "fetch_image_data_url",
                     .argument = "url",
                     .run = [&rendezvous](const std::string& url) -> core::Result<nlohmann::json> {
                         // Neither may finish before the other has started.
                         if (!rendezvous.arrive_and_wait_for_other()) {
                             // A run that waited alone, as it would if tasks ran one after
                             // another, answers with this error instead of data.
                             return core::make_error(core::ErrorCode::internal, "ran alone");
                         }
                         return nlohmann::json("data:" + url);
                     }}};
    AnswerLog first;
    AnswerLog second;
    {
        // Four pool threads let both tasks run at once. The block ends the pool before the answers
        // are checked.
        core::WorkerThreads pool(4, core::WorkerThreads::AtFinish::drop_queued);
        const InvokeHandler handler(std::move(table),
                                    [&pool](InvokeHandler::Task task) { pool.post(std::move(task)); });
        Call a = make_call("fetch_image_data_url", R"({"url":"a"})", first);
        Call b = make_call("fetch_image_data_url", R"({"url":"b"})", second);
        ASSERT_TRUE(handler.dispatch(a));
        ASSERT_TRUE(handler.dispatch(b));
        // The 20-second limit outlasts the rendezvous's ten, so even a lone run has answered
        // before this loop gives up.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while ((first.count() == 0 || second.count() == 0) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(first.only().ok()) << first.error_text();
    ASSERT_TRUE(second.only().ok()) << second.error_text();
    EXPECT_EQ(first.only().value(), "data:a");
    EXPECT_EQ(second.only().value(), "data:b");
}

}  // namespace
}  // namespace vitrova::ipc
