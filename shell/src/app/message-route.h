#pragma once

// The route of command calls from the page's call layer: a script message
// handler with reply ("vitrova"), whose texts ipc/message-framing.h
// describes. Unlike the custom scheme, whose answers WebKitGTK reads in 8 KB
// pieces, a reply reaches the page as one string; large array answers are
// handed out in pieces the page asks for one by one, so that it parses each
// in a moment of its own and stays free to answer the user in between.
//
// The handler is reachable from every frame's main world: only the call key,
// which the top page's call layer alone holds, makes a message a call.
//
// Where the web process runs the application's extension (extension/), the
// page says so with each call, and answers of more than a piece go to the
// extension as sealed memory files instead: a reply string costs more per byte
// the longer it is, while the extension makes each piece's string straight from
// the file's bytes. Such an answer goes in batches, each handed on as soon as
// the shell has written it, so that the page parses the first rows while the
// later ones are still read; the reply says that the answer is waiting there,
// and the page asks with its answer id whether more has come once it has taken
// all the extension held.

#include <webkit2/webkit2.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gtk/signal-connection.h"
#include "ipc/answer-writer.h"
#include "ipc/call-key.h"
#include "ipc/router.h"

namespace vitrova::app {

class MessageRoute {
public:
    // About this many bytes of JSON text per piece of a large array answer. Pieces of a few hundred
    // KB measured fastest here: making a reply's string and passing it on costs more per byte the
    // longer it is. A record with four photos (about 530 KB) goes alone.
    static constexpr std::size_t k_piece_bytes = std::size_t{256} << 10U;
    // A page whose extension takes shared answers gets every answer of at least one such piece as
    // sealed memory files, in pieces of about this many bytes: each piece's string is made and parsed
    // in one task of the page. 512 KiB held the page's thread about half as long as 1 MiB for the
    // same total time; a record with four photos goes alone.
    static constexpr std::size_t k_shared_piece_bytes = std::size_t{512} << 10U;
    // A shared answer's file is handed on once it holds this many bytes: the page waits for the
    // first one only, and every one costs a message to the web process and back.
    static constexpr std::size_t k_shared_batch_bytes = std::size_t{8} << 20U;

    MessageRoute(const ipc::Router& router, const ipc::CallKey& key, std::size_t piece_bytes = k_piece_bytes,
                 std::size_t shared_piece_bytes = k_shared_piece_bytes,
                 std::size_t shared_batch_bytes = k_shared_batch_bytes);
    MessageRoute(const MessageRoute&) = delete;
    MessageRoute& operator=(const MessageRoute&) = delete;
    ~MessageRoute();

    // Registers the handler on the view's content manager (before the view loads anything) and drops
    // the pieces still held for a page whenever the view starts loading another.
    void attach(WebKitWebView* view);

private:
    struct Waiting;
    struct Answering;

    static gboolean on_message(WebKitUserContentManager* content, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    void handle(WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply);
    void next_piece(std::unique_ptr<Waiting> waiting, std::string_view answer_id);

    // The steps of an answer on the main thread, in the order they were written.
    void on_batch(const std::string& answer_id, ipc::SharedBatch batch);
    void on_batch_held(const std::string& answer_id, const std::string& refused);
    void on_end(const std::string& answer_id, ipc::AnswerEnd end);
    void advance(const std::string& answer_id);
    void fail(const std::string& answer_id, const std::string& text);

    const ipc::Router& m_router;
    const ipc::CallKey& m_key;
    ipc::SharedAnswerSizes m_reply_sizes;
    ipc::SharedAnswerSizes m_shared_sizes;
    WebKitWebView* m_view{nullptr};
    std::uint64_t m_next_answer{1};
    // main thread only
    std::map<std::string, std::deque<std::string>, std::less<>> m_pending;  // reply pieces not yet asked for
    std::map<std::string, std::unique_ptr<Answering>, std::less<>>
        m_answering;  // calls not yet answered whole
    std::vector<gtk::SignalConnection> m_signals;
    // What the route's later steps hold of it: gone first, with the route.
    std::shared_ptr<MessageRoute*> m_self{std::make_shared<MessageRoute*>(this)};
};

}  // namespace vitrova::app
