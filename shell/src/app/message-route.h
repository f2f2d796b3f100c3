#pragma once

// The route of command calls from the page's call layer: a script message handler with reply
// (ipc/call-protocol.h gives its texts). It registers the handler, hands each call to the router and
// keeps one ipc::PendingAnswer per call until the page has had all of it.
//
// The handler is reachable from every frame's main world: only the call key, which the top page's
// call layer alone holds, makes a message a call.
//
// Where the web process runs the application's extension (extension/), the page says so with each
// call, and an answer of more than one piece goes to the extension as sealed memory files: a reply
// string costs more per byte the longer it is, while the extension
// makes each piece's string straight from the file's bytes. Batches go as soon as the shell has
// written them, but only a few past what the page has taken, so that the page parses the first rows
// while the later ones are still read and an answer nobody takes does not pile up.

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/move-only-function.h"
#include "gtk/signal-connection.h"
#include "gtk/timeout-source.h"
#include "ipc/answer-writer.h"
#include "ipc/call-key.h"
#include "ipc/message-framing.h"
#include "ipc/pending-answer.h"
#include "ipc/router.h"

namespace vitrova::app {

class MessageRoute {
public:
    // Answers whose JSON text reaches this many bytes are shared, in pieces of about
    // k_shared_piece_bytes: each piece's string is made and parsed in one task of the page. 512 KiB
    // held the page's thread about half as long as 1 MiB for the same total time; a record with four
    // photos (about 530 KB) goes alone. A smaller answer is one reply.
    static constexpr std::size_t k_shared_from_bytes = std::size_t{256} << 10U;
    static constexpr std::size_t k_shared_piece_bytes = std::size_t{512} << 10U;
    // A shared answer's file is handed on once it holds this many bytes: the page waits for the
    // first one only, and every one costs a message to the web process and back.
    static constexpr std::size_t k_shared_batch_bytes = std::size_t{8} << 20U;
    // At most this many batches of an answer wait in the extension past what the page has taken,
    // and all answers not yet taken hold at most k_answer_budget_bytes (2,000 records of four
    // photos are about 1.1 GB); an answer the page leaves untaken for k_untaken_for goes.
    static constexpr std::size_t k_batches_ahead = 4;
    static constexpr std::size_t k_answer_budget_bytes = std::size_t{2} << 30U;
    static constexpr std::chrono::seconds k_untaken_for{60};

    struct Sizes {
        ipc::AnswerSizes shared{.shared_from = k_shared_from_bytes,
                                .piece_bytes = k_shared_piece_bytes,
                                .batch_bytes = k_shared_batch_bytes};
        std::size_t budget_bytes{k_answer_budget_bytes};
    };

    // Called on the main thread whenever the view starts loading another document (a reload
    // included): what the page before it left open goes with it.
    using PageLeft = core::MoveOnlyFunction<void()>;

    MessageRoute(const ipc::Router& router, const ipc::CallKey& key, PageLeft page_left = nullptr);
    MessageRoute(const ipc::Router& router, const ipc::CallKey& key, const Sizes& sizes,
                 PageLeft page_left = nullptr);
    MessageRoute(const MessageRoute&) = delete;
    MessageRoute& operator=(const MessageRoute&) = delete;
    ~MessageRoute();

    // Registers the handler on the view's content manager (before the view loads anything) and lets
    // go of the answers of a page whenever the view starts loading another.
    void attach(WebKitWebView* view);

private:
    struct PageReply;

    static gboolean on_message(WebKitUserContentManager* content, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    void handle(JSCValue* value, WebKitScriptMessageReply* reply);
    void start_call(const ipc::CallMessage& message, std::unique_ptr<PageReply> waiting);
    // The three parts of a call's answer: its state, the writer's way to it, and the call's reply.
    std::unique_ptr<ipc::PendingAnswer> pending_answer(const std::string& answer_id,
                                                       std::unique_ptr<PageReply> waiting);
    ipc::AnswerWriter::BatchSink batch_sink(const std::string& answer_id,
                                            std::shared_ptr<const std::atomic<bool>> wanted);
    ipc::Reply answer_reply(const std::string& answer_id, const std::shared_ptr<ipc::AnswerWriter>& writer);

    // Each step of an answer, on the main thread; the answer goes once the page is done with it.
    template <typename Step>
    void on_answer(const std::string& answer_id, Step& step);
    // The same from any thread, the route looked for once on the main thread.
    template <typename Step>
    static void post_to_answer(std::weak_ptr<MessageRoute*> route, std::string answer_id, Step step);
    void send_batch(const std::string& answer_id, ipc::AnswerBatch batch);
    void drop(const std::string& answer_id);

    const ipc::Router& m_router;
    const ipc::CallKey& m_key;
    Sizes m_sizes;
    PageLeft m_page_left;
    ipc::AnswerBudget m_budget;
    WebKitWebView* m_view{nullptr};
    std::uint64_t m_next_answer{1};
    // main thread only
    std::map<std::string, std::unique_ptr<ipc::PendingAnswer>, std::less<>> m_answers;
    std::vector<gtk::SignalConnection> m_signals;
    gtk::TimeoutSource m_expiry;
    // What the route's later steps hold of it: gone first, with the route.
    std::shared_ptr<MessageRoute*> m_self{std::make_shared<MessageRoute*>(this)};
};

}  // namespace vitrova::app
