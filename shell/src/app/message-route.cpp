#include "app/message-route.h"

#include <gio/gunixfdlist.h>
#include <malloc.h>

#include <atomic>
#include <optional>
#include <string_view>
#include <utility>

#include "app/configuration.h"
#include "app/navigation-rules.h"
#include "gtk/main-thread.h"
#include "gtk/object-ptr.h"
#include "gtk/webkit-ptr.h"
#include "ipc/call-protocol.h"

namespace vitrova::app {

namespace {

// What a batch's message carries back to the route once the extension has answered it.
struct BatchSending {
    std::weak_ptr<MessageRoute*> route;
    std::string answer_id;
};

// How often answers left untaken are looked for.
constexpr unsigned k_expiry_seconds = 5;

// Runs `act` on the route if it is still there; what comes after it is gone finds nothing to do.
template <typename Act>
void with_route(const std::weak_ptr<MessageRoute*>& route, Act&& act) {
    if (const std::shared_ptr<MessageRoute*> self = route.lock()) {
        act(**self);
    }
}

}  // namespace

// The reply one of the page's messages waits for, with the script context its value is made in.
// Dropped on the main thread only.
struct MessageRoute::PageReply {
    gtk::ScriptMessageReplyPtr reply;
    gtk::ObjectPtr<JSCContext> context;

    void answer(std::string text) const {
        const std::size_t size = text.size();
        auto owned = std::make_unique<std::string>(std::move(text));
        const char* data = owned->data();
        const gtk::BytesPtr bytes(g_bytes_new_with_free_func(
            data, size,
            [](gpointer held) { std::unique_ptr<std::string>(static_cast<std::string*>(held)).reset(); },
            owned.release()));
        const gtk::ObjectPtr<JSCValue> value =
            gtk::adopt(jsc_value_new_string_from_bytes(context.get(), bytes.get()));
        webkit_script_message_reply_return_value(reply.get(), value.get());
    }

    static ipc::PendingAnswer::Reply reply_of(std::unique_ptr<PageReply> waiting) {
        return [waiting = std::move(waiting)](std::string text) { waiting->answer(std::move(text)); };
    }
};

MessageRoute::MessageRoute(const ipc::Router& router, const ipc::CallKey& key, PageLeft page_left)
    : MessageRoute(router, key, Sizes{}, std::move(page_left)) {}

MessageRoute::MessageRoute(const ipc::Router& router, const ipc::CallKey& key, const Sizes& sizes,
                           PageLeft page_left)
    : m_router(router),
      m_key(key),
      m_sizes(sizes),
      m_page_left(std::move(page_left)),
      m_budget(sizes.budget_bytes) {}

MessageRoute::~MessageRoute() = default;

void MessageRoute::attach(WebKitWebView* view) {
    m_view = view;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
    const std::string signal = std::string("script-message-with-reply-received::") + k_message_handler;
    m_signals.emplace_back(content, signal.c_str(), G_CALLBACK(&MessageRoute::on_message), this);
    m_signals.emplace_back(view, "load-changed", G_CALLBACK(&MessageRoute::on_load_changed), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(content, k_message_handler,
                                                                           nullptr);
    m_expiry = gtk::TimeoutSource(k_expiry_seconds, [this] {
        const ipc::AnswerClock::time_point now = ipc::AnswerClock::now();
        for (auto& [id, answer] : m_answers) {
            answer->expire(now);
        }
        std::erase_if(m_answers, [](const auto& entry) {
            return entry.second->page() == ipc::PendingAnswer::Page::done;
        });
    });
}

gboolean MessageRoute::on_message(WebKitUserContentManager* /*content*/, JSCValue* value,
                                  WebKitScriptMessageReply* reply, gpointer self) {
    static_cast<MessageRoute*>(self)->handle(value, reply);
    return TRUE;
}

void MessageRoute::on_load_changed(WebKitWebView* /*view*/, WebKitLoadEvent event, gpointer self) {
    if (event != WEBKIT_LOAD_STARTED) {
        return;
    }
    // What comes later for these answers finds nothing and goes; their document is going too.
    auto* route = static_cast<MessageRoute*>(self);
    for (auto& [id, answer] : std::exchange(route->m_answers, {})) {
        answer->abandon("the page that called is gone");
    }
    if (route->m_page_left) {
        route->m_page_left();
    }
}

void MessageRoute::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
    auto waiting = std::make_unique<PageReply>(PageReply{
        .reply = gtk::ScriptMessageReplyPtr(webkit_script_message_reply_ref(reply)),
        .context = gtk::retain(jsc_value_get_context(value)),
    });
    const gtk::TextPtr text(jsc_value_is_string(value) != FALSE ? jsc_value_to_string(value) : nullptr);
    const std::optional<ipc::RouteMessage> message =
        text ? ipc::parse_route_message(text.get()) : std::nullopt;
    if (!message) {
        waiting->answer(ipc::failed_reply("the message is not a call"));
        return;
    }
    if (const auto* more = std::get_if<ipc::MoreMessage>(&*message)) {
        if (!m_key.admits(more->key)) {
            waiting->answer(ipc::failed_reply(
                ipc::not_from_trusted_window("more of an answer", k_main_window.label).message));
            return;
        }
        const std::string answer_id(more->answer_id);
        if (!m_answers.contains(answer_id)) {
            waiting->answer(ipc::failed_reply("no more of answer " + answer_id));
            return;
        }
        auto ask = [&waiting](ipc::PendingAnswer& answer) {
            answer.asked(PageReply::reply_of(std::move(waiting)));
        };
        on_answer(answer_id, ask);
        return;
    }
    start_call(std::get<ipc::CallMessage>(*message), std::move(waiting));
}

void MessageRoute::start_call(const ipc::CallMessage& message, std::unique_ptr<PageReply> waiting) {
    const std::string answer_id = std::to_string(m_next_answer++);
    auto answer = pending_answer(answer_id, std::move(waiting));
    // The answer is written on the thread that makes it; each step goes on to the main thread in
    // order, where the replies live.
    ipc::AnswerWriter::BatchSink batches =
        message.shared_answers ? batch_sink(answer_id, answer->wanted()) : nullptr;
    m_answers.insert_or_assign(answer_id, std::move(answer));
    auto writer = std::make_shared<ipc::AnswerWriter>(m_sizes.shared, std::move(batches));
    const auto* arguments = reinterpret_cast<const std::byte*>(message.arguments.data());
    const char* page = m_view != nullptr ? webkit_web_view_get_uri(m_view) : nullptr;
    m_router.route(ipc::Call{
        .command = message.command,
        // Every message comes from the one web view this handler is registered on; from which of its
        // frames, only the key can tell.
        .origin =
            ipc::CallOrigin{
                .window_label = std::string(k_main_window.label),
                .local_origin = page != nullptr && is_own_origin_uri(page),
                .key = std::string(message.key),
            },
        .body = std::vector<std::byte>(arguments, arguments + message.arguments.size()),
        .headers = {},
        .reply = answer_reply(answer_id, writer),
    });
}

std::unique_ptr<ipc::PendingAnswer> MessageRoute::pending_answer(const std::string& answer_id,
                                                                 std::unique_ptr<PageReply> waiting) {
    const std::weak_ptr<MessageRoute*> route = m_self;
    return std::make_unique<ipc::PendingAnswer>(
        answer_id, ipc::PendingAnswerLimits{.batches_ahead = k_batches_ahead, .untaken_for = k_untaken_for},
        m_budget,
        ipc::PendingAnswer::Peer{
            .hand_on =
                [route, answer_id](ipc::AnswerBatch batch) {
                    with_route(route,
                               [&](MessageRoute& self) { self.send_batch(answer_id, std::move(batch)); });
                },
            .drop = [route,
                     answer_id] { with_route(route, [&](MessageRoute& self) { self.drop(answer_id); }); },
        },
        PageReply::reply_of(std::move(waiting)));
}

template <typename Step>
void MessageRoute::post_to_answer(std::weak_ptr<MessageRoute*> route, std::string answer_id, Step step) {
    // The route is looked for on the main thread only: it may go meanwhile.
    gtk::post_to_main(
        [route = std::move(route), answer_id = std::move(answer_id), step = std::move(step)]() mutable {
            with_route(route, [&](MessageRoute& self) { self.on_answer(answer_id, step); });
        });
}

ipc::AnswerWriter::BatchSink MessageRoute::batch_sink(const std::string& answer_id,
                                                      std::shared_ptr<const std::atomic<bool>> wanted) {
    const std::weak_ptr<MessageRoute*> route = m_self;
    return [route, answer_id, wanted = std::move(wanted)](ipc::AnswerBatch batch) {
        if (!wanted->load()) {
            return false;
        }
        post_to_answer(route, answer_id, [batch = std::move(batch)](ipc::PendingAnswer& answer) mutable {
            answer.batch_written(std::move(batch));
        });
        return true;
    };
}

ipc::Reply MessageRoute::answer_reply(const std::string& answer_id,
                                      const std::shared_ptr<ipc::AnswerWriter>& writer) {
    const std::weak_ptr<MessageRoute*> route = m_self;
    return ipc::Reply(
        [route, writer, answer_id](ipc::Answer result) {
            ipc::AnswerEnd end = writer->finish(std::move(result));
            if (std::holds_alternative<ipc::BatchesEnd>(end)) {
                // The answer's values and texts are gone by now; without this the allocator would
                // keep the hundreds of megabytes they took.
                malloc_trim(0);
            }
            post_to_answer(route, answer_id, [end = std::move(end)](ipc::PendingAnswer& answer) mutable {
                answer.ended(std::move(end));
            });
        },
        [writer](ipc::ElementText element) { writer->add(std::move(element)); });
}

template <typename Step>
void MessageRoute::on_answer(const std::string& answer_id, Step& step) {
    const auto found = m_answers.find(answer_id);
    if (found == m_answers.end()) {
        return;  // let go of: what comes for it goes
    }
    // Held while it steps: a step may reach the route again (a batch refused at once).
    ipc::PendingAnswer& answer = *found->second;
    step(answer);
    if (answer.page() == ipc::PendingAnswer::Page::done) {
        m_answers.erase(answer_id);
    }
}

namespace {

// The user message that hands the extension one batch (ipc/call-protocol.h), or why it cannot be made.
core::Result<WebKitUserMessage*> batch_message(const std::string& answer_id, ipc::AnswerBatch batch) {
    const gtk::ObjectPtr<GUnixFDList> files = gtk::adopt(g_unix_fd_list_new());
    gtk::ErrorPtr error;
    const int index = g_unix_fd_list_append(files.get(), batch.file.get(), error.out());
    batch.file = core::FileDescriptor();  // the list holds its own copy
    if (index < 0) {
        return core::make_error(core::ErrorCode::io, error.get()->message);
    }
    static_assert(sizeof(guint64) == sizeof(std::uint64_t));
    GVariant* parameters = g_variant_new(
        "(stb@at)", answer_id.c_str(), static_cast<guint64>(batch.number), batch.last ? TRUE : FALSE,
        g_variant_new_fixed_array(G_VARIANT_TYPE_UINT64, batch.piece_ends.data(), batch.piece_ends.size(),
                                  sizeof(std::uint64_t)));
    // Floating references, taken over by the message and then by the send.
    return webkit_user_message_new_with_fd_list(ipc::k_shared_answer_message, parameters, files.get());
}

// Why the extension did not take a batch, from its reply; empty when it holds it.
std::string refusal_of(WebKitWebView* view, GAsyncResult* result) {
    gtk::ErrorPtr failure;
    const gtk::ObjectPtr<WebKitUserMessage> taken =
        gtk::adopt(webkit_web_view_send_message_to_page_finish(view, result, failure.out()));
    if (!taken) {
        return failure ? failure.get()->message : "no reply";
    }
    GVariant* why = webkit_user_message_get_parameters(taken.get());
    if (why == nullptr || g_variant_is_of_type(why, G_VARIANT_TYPE("(s)")) == FALSE) {
        return {};
    }
    // The extension's reply carries a text only when it refused the batch.
    const char* text = nullptr;
    g_variant_get(why, "(&s)", &text);
    return text;
}

}  // namespace

void MessageRoute::send_batch(const std::string& answer_id, ipc::AnswerBatch batch) {
    core::Result<WebKitUserMessage*> message =
        m_view != nullptr ? batch_message(answer_id, std::move(batch))
                          : core::make_error(core::ErrorCode::io, "the answer has no page to go to");
    if (!message) {
        // Later, not inside the answer's own step.
        post_to_answer(m_self, answer_id, [why = message.error().message](ipc::PendingAnswer& answer) {
            answer.batch_held(why);
        });
        return;
    }
    auto sending = std::make_unique<BatchSending>(BatchSending{.route = m_self, .answer_id = answer_id});
    webkit_web_view_send_message_to_page(
        m_view, message.value(), nullptr,
        [](GObject* view, GAsyncResult* result, gpointer data) {
            const std::unique_ptr<BatchSending> sent(static_cast<BatchSending*>(data));
            const std::string refused = refusal_of(WEBKIT_WEB_VIEW(view), result);
            with_route(sent->route, [&](MessageRoute& self) {
                auto held = [&refused](ipc::PendingAnswer& answer) { answer.batch_held(refused); };
                self.on_answer(sent->answer_id, held);
            });
        },
        sending.release());
}

void MessageRoute::drop(const std::string& answer_id) {
    if (m_view != nullptr) {
        webkit_web_view_send_message_to_page(
            m_view,
            webkit_user_message_new(ipc::k_dropped_answer_message, g_variant_new("(s)", answer_id.c_str())),
            nullptr, nullptr, nullptr);
    }
}

}  // namespace vitrova::app
