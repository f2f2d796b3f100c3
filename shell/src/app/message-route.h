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
// extension as a sealed memory file instead: a reply string costs more per byte
// the longer it is, while the extension makes each piece's string straight from
// the file's bytes. The reply then only says that the answer is waiting there.

#include <webkit2/webkit2.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gtk/signal-connection.h"
#include "ipc/call-key.h"
#include "ipc/router.h"
#include "ipc/shared-answer.h"

namespace vitrova::app {

class MessageRoute {
public:
    // About this many bytes of JSON text per piece of a large array answer. Pieces of a few hundred
    // KB measured fastest here: making a reply's string and passing it on costs more per byte the
    // longer it is. A record with four photos (about 530 KB) goes alone.
    static constexpr std::size_t k_piece_bytes = std::size_t{256} << 10U;
    // A page whose extension takes shared answers gets every answer of at least one such piece as a
    // sealed memory file, in pieces of about this many bytes: each piece's string is made and parsed
    // in one task of the page. 512 KiB held the page's thread about half as long as 1 MiB for the
    // same total time; a record with four photos goes alone.
    static constexpr std::size_t k_shared_piece_bytes = std::size_t{512} << 10U;

    MessageRoute(const ipc::Router& router, const ipc::CallKey& key, std::size_t piece_bytes = k_piece_bytes,
                 std::size_t shared_piece_bytes = k_shared_piece_bytes)
        : m_router(router),
          m_key(key),
          m_piece_bytes(piece_bytes),
          m_shared_sizes{.shared_from = piece_bytes, .piece_bytes = shared_piece_bytes} {}
    MessageRoute(const MessageRoute&) = delete;
    MessageRoute& operator=(const MessageRoute&) = delete;
    ~MessageRoute() = default;

    // Registers the handler on the view's content manager (before the view loads anything) and drops
    // the pieces still held for a page whenever the view starts loading another.
    void attach(WebKitWebView* view);

private:
    struct Waiting;
    struct HandingOver;

    static gboolean on_message(WebKitUserContentManager* content, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    void handle(WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply);
    void deliver(const Waiting& waiting, std::vector<std::string> pieces);
    void next_piece(const Waiting& waiting, std::string_view answer_id);
    void hand_over(std::unique_ptr<Waiting> waiting, ipc::SharedAnswer answer, const std::string& answer_id);

    const ipc::Router& m_router;
    const ipc::CallKey& m_key;
    std::size_t m_piece_bytes;
    ipc::SharedAnswerSizes m_shared_sizes;
    WebKitWebView* m_view{nullptr};
    std::uint64_t m_next_answer{1};
    std::map<std::string, std::deque<std::string>, std::less<>> m_pending;  // main thread only
    std::vector<gtk::SignalConnection> m_signals;
};

}  // namespace vitrova::app
