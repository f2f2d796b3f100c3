#pragma once

// The web-process side of shared answers (ipc/call-protocol.h): it
// takes the shell's sealed memory files, a batch of an answer's pieces each,
// holds them per page, and gives the top frame's call layer one piece at a
// time: a piece of plain ASCII copied into the page's own byte array, any other as a string made
// straight from the mapped bytes. A piece is always copied: an ArrayBuffer over the mapped memory
// itself aborts the web process.
//
// Everything here runs on the web process's main thread.

#include <webkit2/webkit-web-extension.h>

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/sealed-memory-file.h"
#include "gtk/signal-connection.h"

namespace vitrova::extension {

class AnswerDelivery {
public:
    // `key` is the call key of this start; without one nothing is delivered and the page keeps to
    // whole answers.
    AnswerDelivery(WebKitWebExtension* extension, std::string key);
    AnswerDelivery(const AnswerDelivery&) = delete;
    AnswerDelivery& operator=(const AnswerDelivery&) = delete;
    ~AnswerDelivery() = default;

private:
    struct Batch {
        core::SealedMemoryMapping mapping;
        std::vector<std::uint64_t> piece_ends;
        std::size_t next{0};
    };
    // An answer's batches not yet taken, in order.
    struct HeldAnswer {
        std::deque<Batch> batches;
        std::uint64_t received{0};
        bool complete{false};  // the last batch came
    };
    struct TakeFunctionData;
    using AnswerKey = std::pair<std::uint64_t, std::string>;  // page id, answer id

    static void on_page_created(WebKitWebExtension* extension, WebKitWebPage* page, gpointer self);
    static gboolean on_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer self);
    static void on_window_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                                  gpointer self);
    static JSCValue* take(const char* key, const char* answer_id, JSCValue* bytes, gpointer taker);

    // Nothing when held, else why the answer was refused.
    std::string hold(std::uint64_t page_id, WebKitUserMessage* message);
    JSCValue* take_piece(JSCContext* context, std::uint64_t page_id, const char* key, const char* answer_id,
                         JSCValue* bytes);
    void drop_page(std::uint64_t page_id);
    using HeldAnswers = std::map<AnswerKey, HeldAnswer>;
    void next_piece(HeldAnswers::iterator found);  // past the piece just taken; its batch goes after its last

    std::string m_key;
    HeldAnswers m_held;
    std::vector<gtk::SignalConnection> m_signals;
};

}  // namespace vitrova::extension
