#include "app/message-route.h"

#include <gio/gunixfdlist.h>
#include <malloc.h>

#include <string_view>
#include <utility>

#include "app/configuration.h"
#include "app/navigation-rules.h"
#include "gtk/main-thread.h"
#include "gtk/object-ptr.h"
#include "gtk/webkit-ptr.h"
#include "ipc/message-framing.h"
#include "ipc/shared-answer-protocol.h"
#include "ipc/shared-answer.h"

namespace vitrova::app {

// One message waiting for its answer: the reply and the script context its value is made in.
// Dropped on the main thread only.
struct MessageRoute::Waiting {
    gtk::ScriptMessageReplyPtr reply;
    gtk::ObjectPtr<JSCContext> context;

    void answer(std::string piece) const {
        const std::size_t size = piece.size();
        auto owned = std::make_unique<std::string>(std::move(piece));
        const char* data = owned->data();
        const gtk::BytesPtr bytes(g_bytes_new_with_free_func(
            data, size,
            [](gpointer text) { std::unique_ptr<std::string>(static_cast<std::string*>(text)).reset(); },
            owned.release()));
        const gtk::ObjectPtr<JSCValue> value =
            gtk::adopt(jsc_value_new_string_from_bytes(context.get(), bytes.get()));
        webkit_script_message_reply_return_value(reply.get(), value.get());
    }
};

void MessageRoute::attach(WebKitWebView* view) {
    m_view = view;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    const std::string signal = std::string("script-message-with-reply-received::") + k_message_handler;
    m_signals.emplace_back(content, signal.c_str(), G_CALLBACK(&MessageRoute::on_message), this);
    m_signals.emplace_back(view, "load-changed", G_CALLBACK(&MessageRoute::on_load_changed), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, k_message_handler,
                                                                           nullptr);
}

gboolean MessageRoute::on_message(WebKitUserContentManager* /*content*/, JSCValue* value,
                                  WebKitScriptMessageReply* reply, gpointer self) {
    auto* route = static_cast<MessageRoute*>(self);
    route->handle(route->m_view, value, reply);
    return TRUE;
}

void MessageRoute::on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer self) {
    if (event == WEBKIT_LOAD_STARTED) {
        static_cast<MessageRoute*>(self)->m_pending.clear();
    }
}

void MessageRoute::handle(WebKitWebView* view, JSCValue* value, WebKitScriptMessageReply* reply) {
    auto waiting = std::make_unique<Waiting>(Waiting{
        .reply = gtk::ScriptMessageReplyPtr(webkit_script_message_reply_ref(reply)),
        .context = gtk::retain(jsc_value_get_context(value)),
    });
    const gtk::TextPtr text(jsc_value_is_string(value) != FALSE ? jsc_value_to_string(value) : nullptr);
    const std::optional<ipc::RouteMessage> message =
        text ? ipc::parse_route_message(text.get()) : std::nullopt;
    if (!message) {
        waiting->answer("!the message is not a call");
        return;
    }
    if (const auto* next = std::get_if<ipc::NextPieceMessage>(&*message)) {
        if (!m_key.admits(next->key)) {
            waiting->answer("!the next piece not allowed: the call does not come from window " +
                            std::string(k_main_window.label) + " on the application's own origin");
            return;
        }
        next_piece(*waiting, next->answer_id);
        return;
    }

    const auto& call_message = std::get<ipc::CallMessage>(*message);
    const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
    std::string answer_id = std::to_string(m_next_answer++);
    const auto* arguments = reinterpret_cast<const std::byte*>(call_message.arguments.data());
    ipc::Call call{
        .command = call_message.command,
        // Every message comes from the one web view this handler is registered on; from which of its
        // frames, only the key can tell.
        .origin =
            ipc::CallOrigin{
                .window_label = std::string(k_main_window.label),
                .webview_label = std::string(k_main_window.label),
                .local_origin = page != nullptr && is_own_origin_uri(page),
                .key = std::string(call_message.key),
            },
        .body = std::vector<std::byte>(arguments, arguments + call_message.arguments.size()),
        .headers = {},
        // The answer is cut on the thread that produced it; the pieces go out on the main thread,
        // where `waiting` is dropped as well.
        .reply = ipc::Reply([this, waiting = std::move(waiting), answer_id = std::move(answer_id),
                             shared = call_message.shared_answers](ipc::Answer answer) mutable {
            ipc::OutgoingAnswer outgoing =
                shared ? ipc::prepare_answer(std::move(answer), m_shared_sizes, answer_id)
                       : ipc::OutgoingAnswer(ipc::cut_answer(std::move(answer), m_piece_bytes, answer_id));
            if (std::holds_alternative<ipc::SharedAnswer>(outgoing)) {
                // The answer's value and text are gone by now; without this the allocator would keep
                // the hundreds of megabytes they took.
                malloc_trim(0);
            }
            gtk::post_to_main([this, waiting = std::move(waiting), answer_id = std::move(answer_id),
                               outgoing = std::move(outgoing)]() mutable {
                if (auto* pieces = std::get_if<std::vector<std::string>>(&outgoing)) {
                    deliver(*waiting, std::move(*pieces));
                } else {
                    hand_over(std::move(waiting), std::get<ipc::SharedAnswer>(std::move(outgoing)),
                              answer_id);
                }
            });
        }),
    };
    m_router.route(std::move(call));
}

void MessageRoute::deliver(const Waiting& waiting, std::vector<std::string> pieces) {
    if (pieces.size() > 1) {
        // The id sits between the marker and the line feed of every "+" piece.
        const std::string& first = pieces.front();
        std::string id = first.substr(1, first.find('\n') - 1);
        m_pending.insert_or_assign(std::move(id),
                                   std::deque<std::string>(std::make_move_iterator(pieces.begin() + 1),
                                                           std::make_move_iterator(pieces.end())));
    }
    waiting.answer(std::move(pieces.front()));
}

// What the extension's reply must be to a shared answer: the answer is held there, ready to be taken.
struct MessageRoute::HandingOver {
    std::unique_ptr<Waiting> waiting;
    std::string reply;
};

void MessageRoute::hand_over(std::unique_ptr<Waiting> waiting, ipc::SharedAnswer answer,
                             const std::string& answer_id) {
    if (m_view == nullptr) {
        waiting->answer("!the answer has no page to go to");
        return;
    }
    const gtk::ObjectPtr<GUnixFDList> files = gtk::adopt(g_unix_fd_list_new());
    gtk::ErrorPtr error;
    const int index = g_unix_fd_list_append(files.get(), answer.file.get(), error.out());
    answer.file = core::FileDescriptor();  // the list holds its own copy
    if (index < 0) {
        waiting->answer("!the answer cannot be handed over: " + std::string(error.get()->message));
        return;
    }
    GVariant* parameters =
        g_variant_new("(s@at)", answer_id.c_str(),
                      g_variant_new_fixed_array(G_VARIANT_TYPE_UINT64, answer.piece_ends.data(),
                                                answer.piece_ends.size(), sizeof(std::uint64_t)));
    // Floating references, taken over by the message and then by the send.
    WebKitUserMessage* message =
        webkit_user_message_new_with_fd_list(ipc::k_shared_answer_message, parameters, files.get());
    const char marker = answer.shape == ipc::PieceShape::whole ? '@' : '*';
    auto handing = std::make_unique<HandingOver>(
        HandingOver{.waiting = std::move(waiting), .reply = std::string(1, marker) + answer_id});
    webkit_web_view_send_message_to_page(
        m_view, message, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<HandingOver> handed(static_cast<HandingOver*>(data));
            gtk::ErrorPtr failure;
            const gtk::ObjectPtr<WebKitUserMessage> taken = gtk::adopt(
                webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, failure.out()));
            if (!taken) {
                handed->waiting->answer("!the answer cannot be handed over: " +
                                        std::string(failure ? failure.get()->message : "no reply"));
                return;
            }
            // The extension's reply carries a text only when it refused the answer.
            GVariant* refused = webkit_user_message_get_parameters(taken.get());
            if (refused != nullptr && g_variant_is_of_type(refused, G_VARIANT_TYPE("(s)"))) {
                const char* why = nullptr;
                g_variant_get(refused, "(&s)", &why);
                handed->waiting->answer("!the answer cannot be handed over: " + std::string(why));
                return;
            }
            handed->waiting->answer(handed->reply);
        },
        handing.release());
}

void MessageRoute::next_piece(const Waiting& waiting, std::string_view answer_id) {
    const auto found = m_pending.find(answer_id);
    if (found == m_pending.end() || found->second.empty()) {
        waiting.answer("!no more pieces of answer " + std::string(answer_id));
        return;
    }
    std::string piece = std::move(found->second.front());
    found->second.pop_front();
    if (found->second.empty()) {
        m_pending.erase(found);
    }
    waiting.answer(std::move(piece));
}

}  // namespace vitrova::app
