#include "app/message-route.h"

#include <gio/gunixfdlist.h>
#include <malloc.h>

#include <optional>
#include <string_view>
#include <utility>

#include "app/configuration.h"
#include "app/navigation-rules.h"
#include "gtk/main-thread.h"
#include "gtk/object-ptr.h"
#include "gtk/webkit-ptr.h"
#include "ipc/message-framing.h"
#include "ipc/shared-answer-protocol.h"

namespace vitrova::app {

namespace {

// What a batch's message carries back to the route once the extension has answered it.
struct BatchSending {
    std::weak_ptr<MessageRoute*> route;
    std::string answer_id;
};

}  // namespace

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

// A call until its answer is given whole: the reply it waits with, and for a shared answer, the
// batches sent to the extension, held there and told to the page.
struct MessageRoute::Answering {
    std::unique_ptr<Waiting> call;    // until the call's first reply
    std::unique_ptr<Waiting> asking;  // the page's ask for more, until more is held or the answer ends
    std::size_t sent{0};
    std::size_t held{0};
    std::size_t told{0};
    char marker{'*'};
    bool ended{false};                   // every batch was sent
    std::optional<std::string> failure;  // the reply to the page's next ask
};

MessageRoute::MessageRoute(const ipc::Router& router, const ipc::CallKey& key, std::size_t piece_bytes,
                           std::size_t shared_piece_bytes, std::size_t shared_batch_bytes)
    : m_router(router),
      m_key(key),
      m_reply_sizes{.shared_from = 0, .piece_bytes = piece_bytes, .batch_bytes = 0},
      m_shared_sizes{
          .shared_from = piece_bytes, .piece_bytes = shared_piece_bytes, .batch_bytes = shared_batch_bytes} {}

MessageRoute::~MessageRoute() = default;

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
    if (event != WEBKIT_LOAD_STARTED) {
        return;
    }
    // What comes later for these answers finds nothing and goes; their document is going too.
    auto* route = static_cast<MessageRoute*>(self);
    route->m_pending.clear();
    for (auto& [id, answering] : std::exchange(route->m_answering, {})) {
        for (Waiting* waiting : {answering->call.get(), answering->asking.get()}) {
            if (waiting != nullptr) {
                waiting->answer("!the page that called is gone");
            }
        }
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
        next_piece(std::move(waiting), next->answer_id);
        return;
    }

    const auto& call_message = std::get<ipc::CallMessage>(*message);
    const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
    const std::string answer_id = std::to_string(m_next_answer++);
    auto answering = std::make_unique<Answering>();
    answering->call = std::move(waiting);
    m_answering.insert_or_assign(answer_id, std::move(answering));

    // The answer is written on the thread that makes it; each step goes on to the main thread in
    // order, where the replies live.
    const std::weak_ptr<MessageRoute*> route = m_self;
    ipc::AnswerWriter::BatchSink batches;
    if (call_message.shared_answers) {
        batches = [route, answer_id](ipc::SharedBatch batch) {
            gtk::post_to_main([route, answer_id, batch = std::move(batch)]() mutable {
                if (const std::shared_ptr<MessageRoute*> self = route.lock()) {
                    (*self)->on_batch(answer_id, std::move(batch));
                }
            });
        };
    }
    auto writer = std::make_shared<ipc::AnswerWriter>(
        call_message.shared_answers ? m_shared_sizes : m_reply_sizes, answer_id, std::move(batches));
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
        .reply = ipc::Reply(
            [route, writer, answer_id](ipc::Answer answer) {
                ipc::AnswerEnd end = writer->finish(std::move(answer));
                if (std::holds_alternative<ipc::SharedEnd>(end)) {
                    // The answer's values and texts are gone by now; without this the allocator would
                    // keep the hundreds of megabytes they took.
                    malloc_trim(0);
                }
                gtk::post_to_main([route, answer_id, end = std::move(end)]() mutable {
                    if (const std::shared_ptr<MessageRoute*> self = route.lock()) {
                        (*self)->on_end(answer_id, std::move(end));
                    }
                });
            },
            [writer](nlohmann::json element) { writer->add(std::move(element)); }),
    };
    m_router.route(std::move(call));
}

void MessageRoute::on_end(const std::string& answer_id, ipc::AnswerEnd end) {
    const auto found = m_answering.find(answer_id);
    if (found == m_answering.end()) {
        return;
    }
    Answering& answering = *found->second;
    if (auto* failed = std::get_if<ipc::FailedAnswer>(&end)) {
        fail(answer_id, failed->text);
        return;
    }
    if (answering.failure) {
        return;  // a batch was refused: the page hears of that
    }
    if (std::holds_alternative<ipc::SharedEnd>(end)) {
        answering.ended = true;
        advance(answer_id);
        return;
    }
    // The reply route: every piece is known now.
    auto& pieces = std::get<std::vector<std::string>>(end);
    if (pieces.size() > 1) {
        m_pending.insert_or_assign(answer_id,
                                   std::deque<std::string>(std::make_move_iterator(pieces.begin() + 1),
                                                           std::make_move_iterator(pieces.end())));
    }
    const std::unique_ptr<Answering> answered = std::move(found->second);
    m_answering.erase(found);
    answered->call->answer(std::move(pieces.front()));
}

void MessageRoute::on_batch(const std::string& answer_id, ipc::SharedBatch batch) {
    const auto found = m_answering.find(answer_id);
    if (found == m_answering.end() || found->second->failure) {
        return;  // the file goes with the batch
    }
    Answering& answering = *found->second;
    if (m_view == nullptr) {
        fail(answer_id, "the answer has no page to go to");
        return;
    }
    const gtk::ObjectPtr<GUnixFDList> files = gtk::adopt(g_unix_fd_list_new());
    gtk::ErrorPtr error;
    const int index = g_unix_fd_list_append(files.get(), batch.file.get(), error.out());
    batch.file = core::FileDescriptor();  // the list holds its own copy
    if (index < 0) {
        fail(answer_id, "the answer cannot be handed over: " + std::string(error.get()->message));
        return;
    }
    answering.marker = batch.shape == ipc::PieceShape::whole ? '@' : '*';
    GVariant* parameters = g_variant_new(
        "(stb@at)", answer_id.c_str(), static_cast<guint64>(answering.sent), batch.last ? TRUE : FALSE,
        g_variant_new_fixed_array(G_VARIANT_TYPE_UINT64, batch.piece_ends.data(), batch.piece_ends.size(),
                                  sizeof(std::uint64_t)));
    answering.sent += 1;
    // Floating references, taken over by the message and then by the send.
    WebKitUserMessage* message =
        webkit_user_message_new_with_fd_list(ipc::k_shared_answer_message, parameters, files.get());
    auto sending = std::make_unique<BatchSending>(BatchSending{.route = m_self, .answer_id = answer_id});
    webkit_web_view_send_message_to_page(
        m_view, message, nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<BatchSending> sent(static_cast<BatchSending*>(data));
            gtk::ErrorPtr failure;
            const gtk::ObjectPtr<WebKitUserMessage> taken = gtk::adopt(
                webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, failure.out()));
            std::string refused;
            if (!taken) {
                refused = failure ? failure.get()->message : "no reply";
            } else if (GVariant* why = webkit_user_message_get_parameters(taken.get());
                       why != nullptr && g_variant_is_of_type(why, G_VARIANT_TYPE("(s)"))) {
                // The extension's reply carries a text only when it refused the batch.
                const char* text = nullptr;
                g_variant_get(why, "(&s)", &text);
                refused = text;
            }
            if (const std::shared_ptr<MessageRoute*> self = sent->route.lock()) {
                (*self)->on_batch_held(sent->answer_id, refused);
            }
        },
        sending.release());
}

void MessageRoute::on_batch_held(const std::string& answer_id, const std::string& refused) {
    const auto found = m_answering.find(answer_id);
    if (found == m_answering.end() || found->second->failure) {
        return;
    }
    if (!refused.empty()) {
        fail(answer_id, "the answer cannot be handed over: " + refused);
        return;
    }
    found->second->held += 1;
    advance(answer_id);
}

void MessageRoute::advance(const std::string& answer_id) {
    const auto found = m_answering.find(answer_id);
    if (found == m_answering.end() || found->second->held == 0) {
        return;
    }
    Answering& answering = *found->second;
    const bool all_held = answering.ended && answering.held == answering.sent;
    if (answering.call) {
        answering.call->answer(std::string(1, answering.marker) + answer_id);
        answering.call.reset();
        answering.told = answering.held;
    } else if (answering.asking && answering.held > answering.told) {
        answering.asking->answer("*" + answer_id);
        answering.asking.reset();
        answering.told = answering.held;
    } else if (answering.asking && all_held) {
        answering.asking->answer(".");
        answering.asking.reset();
        m_answering.erase(found);
        return;
    }
    if (answering.marker == '@' && all_held) {
        m_answering.erase(found);  // one piece, taken without asking
    }
}

void MessageRoute::fail(const std::string& answer_id, const std::string& text) {
    const auto found = m_answering.find(answer_id);
    if (found == m_answering.end()) {
        return;
    }
    Answering& answering = *found->second;
    if (answering.sent > 0 && m_view != nullptr) {
        // What the extension holds of it is of no use now.
        webkit_web_view_send_message_to_page(
            m_view,
            webkit_user_message_new(ipc::k_dropped_answer_message, g_variant_new("(s)", answer_id.c_str())),
            nullptr, nullptr, nullptr);
    }
    std::string piece = ipc::error_piece(text);
    Waiting* waiting = answering.call ? answering.call.get() : answering.asking.get();
    if (waiting == nullptr) {
        answering.failure = std::move(piece);  // the page hears of it when it next asks
        return;
    }
    const std::unique_ptr<Answering> failed = std::move(found->second);
    m_answering.erase(found);
    waiting->answer(std::move(piece));
}

void MessageRoute::next_piece(std::unique_ptr<Waiting> waiting, std::string_view answer_id) {
    if (const auto pending = m_pending.find(answer_id); pending != m_pending.end()) {
        std::string piece = std::move(pending->second.front());
        pending->second.pop_front();
        if (pending->second.empty()) {
            m_pending.erase(pending);
        }
        waiting->answer(std::move(piece));
        return;
    }
    const auto found = m_answering.find(answer_id);
    if (found == m_answering.end() || found->second->call) {
        waiting->answer("!no more pieces of answer " + std::string(answer_id));
        return;
    }
    Answering& answering = *found->second;
    if (answering.failure) {
        const std::unique_ptr<Answering> failed = std::move(found->second);
        m_answering.erase(found);
        waiting->answer(std::move(*failed->failure));
        return;
    }
    if (answering.asking) {
        waiting->answer("!answer " + std::string(answer_id) + " is asked for already");
        return;
    }
    answering.asking = std::move(waiting);
    advance(std::string(answer_id));
}

}  // namespace vitrova::app
