/*
 * Holds the sealed memory files the shell sends an answer in, keyed by page and answer id, and
 * lets the main frame's script take them back one piece at a time. Each page's messages go to
 * on_message, which hands batches to hold or drops an answer when told. hold checks a batch's
 * form, piece bounds and order before queueing it. on_window_cleared forgets the page's answers
 * and installs a take function bound to its page id. take_piece hands out the front batch's next
 * piece, and next_piece frees batches and answers as they run out.
 */
#include "answer-delivery.h"

#include <gio/gunixfdlist.h>

#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "core/constant-time.h"
#include "core/file-descriptor.h"
#include "core/unique-handle.h"
#include "gtk/object-ptr.h"
#include "ipc/call-protocol.h"

namespace vitrova::extension {

namespace {

using ContextPtr = gtk::ObjectPtr<JSCContext>;
using ValuePtr = gtk::ObjectPtr<JSCValue>;
using VariantPtr = core::UniqueHandle<GVariant, &g_variant_unref>;

// The piece ends must rise and the last one must be the file's end.
bool pieces_fit(const std::vector<std::uint64_t>& ends, std::size_t size) {
    // Ends may repeat, giving an empty piece, but may never fall or pass the size. For a 10-byte
    // file, {4, 4, 10} fits, while {4, 3, 10}, {4, 12} and {} do not.
    std::uint64_t previous = 0;
    for (const std::uint64_t end : ends) {
        if (end < previous || end > size) {
            return false;
        }
        previous = end;
    }
    return !ends.empty() && previous == size;
}

// Whether every byte is below 0x80, a word at a time.
bool all_ascii(std::string_view bytes) {
    // ORs every byte together, eight at a time, and then tests the top bit of each byte of the
    // result. Any byte of 0x80 or more leaves a top bit set in `seen`.
    std::uint64_t seen = 0;
    std::size_t at = 0;
    for (; at + sizeof(seen) <= bytes.size(); at += sizeof(seen)) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, sizeof(word));
        seen |= word;
    }
    for (; at < bytes.size(); ++at) {
        seen |= static_cast<unsigned char>(bytes[at]);
    }
    return (seen & 0x8080808080808080ULL) == 0;
}

// The page's byte array, when it gave one.
std::optional<std::span<std::byte>> byte_array(JSCValue* bytes) {
    // Only a Uint8Array counts as room. A typed array with a null data pointer gives an empty
    // span, which can hold only an empty piece.
    if (bytes == nullptr || jsc_value_is_typed_array(bytes) == FALSE ||
        jsc_value_typed_array_get_type(bytes) != JSC_TYPED_ARRAY_UINT8) {
        return std::nullopt;
    }
    gsize length = 0;
    auto* data = static_cast<std::byte*>(jsc_value_typed_array_get_data(bytes, &length));
    return std::span<std::byte>(data, data != nullptr ? length : 0);
}

void reply(WebKitUserMessage* message, GVariant* parameters) {
    webkit_user_message_send_reply(message,
                                   webkit_user_message_new(ipc::k_shared_answer_message, parameters));
}

}  // namespace

// What the page's take function knows: whose answers it gives out.
struct AnswerDelivery::TakeFunctionData {
    AnswerDelivery* delivery;
    // Fixed when the window is cleared, so a page's script can take only its own answers.
    std::uint64_t page_id;
};

// With an empty key no signals are connected, so no page gets a take function and no answer is
// ever held.
AnswerDelivery::AnswerDelivery(WebKitWebExtension* extension, std::string key) : m_key(std::move(key)) {
    if (m_key.empty()) {
        return;
    }
    m_signals.emplace_back(extension, "page-created", G_CALLBACK(&AnswerDelivery::on_page_created), this);
    m_signals.emplace_back(webkit_script_world_get_default(), "window-object-cleared",
                           G_CALLBACK(&AnswerDelivery::on_window_cleared), this);
}

void AnswerDelivery::on_page_created(WebKitWebExtension* /*extension*/, WebKitWebPage* page, gpointer self) {
    // The page drops this handler as it goes; the delivery lasts as long as the process.
    g_signal_connect(page, "user-message-received", G_CALLBACK(&AnswerDelivery::on_message), self);
}

// Other message names return FALSE and are left to other handlers, while both handled names always
// get a reply. Dropping an answer that is not held erases nothing.
gboolean AnswerDelivery::on_message(WebKitWebPage* page, WebKitUserMessage* message, gpointer self) {
    auto* delivery = static_cast<AnswerDelivery*>(self);
    const std::string_view name = webkit_user_message_get_name(message);
    if (name == ipc::k_dropped_answer_message) {
        GVariant* parameters = webkit_user_message_get_parameters(message);
        if (parameters != nullptr && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(s)"))) {
            const char* answer_id = nullptr;
            g_variant_get(parameters, "(&s)", &answer_id);
            delivery->m_held.erase(AnswerKey{webkit_web_page_get_id(page), answer_id});
        }
        reply(message, nullptr);
        return TRUE;
    }
    if (name != ipc::k_shared_answer_message) {
        return FALSE;
    }
    const std::string refused = delivery->hold(webkit_web_page_get_id(page), message);
    reply(message, refused.empty() ? nullptr : g_variant_new("(s)", refused.c_str()));
    return TRUE;
}

std::string AnswerDelivery::hold(std::uint64_t page_id, WebKitUserMessage* message) {
    GVariant* parameters = webkit_user_message_get_parameters(message);
    GUnixFDList* files = webkit_user_message_get_fd_list(message);
    if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(stbat)")) ||
        files == nullptr || g_unix_fd_list_get_length(files) != 1) {
        return "the answer message is not of the known form";
    }
    gtk::ErrorPtr error;
    const core::FileDescriptor file(g_unix_fd_list_get(files, 0, error.out()));
    if (!file.valid()) {
        return std::string("the answer's file cannot be taken: ") + error.get()->message;
    }
    core::Result<core::SealedMemoryMapping> mapping = core::SealedMemoryMapping::map(file);
    if (!mapping) {
        return mapping.error().message;
    }
    const char* answer_id = nullptr;
    guint64 number = 0;
    gboolean last = FALSE;
    VariantPtr ends_value;
    g_variant_get(parameters, "(&stb@at)", &answer_id, &number, &last, ends_value.out());
    gsize count = 0;
    const auto* ends = static_cast<const std::uint64_t*>(
        g_variant_get_fixed_array(ends_value.get(), &count, sizeof(std::uint64_t)));
    std::vector<std::uint64_t> piece_ends(ends, ends + count);
    if (!pieces_fit(piece_ends, mapping.value().bytes().size())) {
        return "the answer's pieces do not fit its file";
    }
    // A first batch makes a fresh entry with received 0, so batches must come numbered 0, 1, 2 and
    // so on. Batch 2 after batch 0 finds received 1, and any batch after the last finds complete
    // set. Either way the whole answer is dropped.
    HeldAnswer& held = m_held[AnswerKey{page_id, answer_id}];
    if (held.complete || number != held.received) {
        m_held.erase(AnswerKey{page_id, answer_id});
        return "the answer's batches came out of order";
    }
    held.batches.push_back(Batch{.mapping = std::move(mapping).value(), .piece_ends = std::move(piece_ends)});
    held.received += 1;
    held.complete = last != FALSE;
    return {};
}

void AnswerDelivery::on_window_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame,
                                       gpointer self) {
    if (webkit_frame_is_main_frame(frame) == FALSE) {
        return;  // frames get no way to the answers at all
    }
    auto* delivery = static_cast<AnswerDelivery*>(self);
    const std::uint64_t page_id = webkit_web_page_get_id(page);
    delivery->drop_page(page_id);  // a new document: what the old one did not take is not for it

    const ContextPtr context = gtk::adopt(webkit_frame_get_js_context_for_script_world(frame, world));
    // The data is handed to JSC by release, and the destroy callback deletes it when the function
    // is freed, so the function owns it.
    auto taker =
        std::make_unique<TakeFunctionData>(TakeFunctionData{.delivery = delivery, .page_id = page_id});
    const ValuePtr function = gtk::adopt(jsc_value_new_function(
        context.get(), "take", G_CALLBACK(&AnswerDelivery::take), taker.release(),
        [](gpointer data) {
            std::unique_ptr<TakeFunctionData>(static_cast<TakeFunctionData*>(data)).reset();
        },
        JSC_TYPE_VALUE, 3, G_TYPE_STRING, G_TYPE_STRING, JSC_TYPE_VALUE));
    const ValuePtr answers = gtk::adopt(jsc_value_new_object(context.get(), nullptr, nullptr));
    // Neither writable, nor configurable, nor enumerable: the page cannot put another in its place.
    jsc_value_object_define_property_data(answers.get(), "take", static_cast<JSCValuePropertyFlags>(0),
                                          function.get());
    // The answers object sits on the global with the same zero flags, so scripts cannot replace or
    // remove it either.
    const ValuePtr global = gtk::adopt(jsc_context_get_global_object(context.get()));
    jsc_value_object_define_property_data(global.get(), ipc::k_shared_answer_global,
                                          static_cast<JSCValuePropertyFlags>(0), answers.get());
}

// The page id comes from the function's own data, never from the script's arguments.
JSCValue* AnswerDelivery::take(const char* key, const char* answer_id, JSCValue* bytes, gpointer data) {
    const auto* taker = static_cast<const TakeFunctionData*>(data);
    return taker->delivery->take_piece(jsc_context_get_current(), taker->page_id, key, answer_id, bytes);
}

JSCValue* AnswerDelivery::take_piece(JSCContext* context, std::uint64_t page_id, const char* key,
                                     const char* answer_id, JSCValue* bytes) {
    // The key is compared in constant time. A wrong or missing key throws in the page and takes
    // nothing.
    if (key == nullptr || !core::constant_time_equal(key, m_key)) {
        jsc_context_throw(context, "taking an answer not allowed: the call key is wrong");
        return jsc_value_new_undefined(context);
    }
    // Null tells the page that nothing is waiting: either the answer is unknown or its next batch
    // has not come yet.
    const auto found = m_held.find(AnswerKey{page_id, answer_id != nullptr ? answer_id : ""});
    if (found == m_held.end() || found->second.batches.empty()) {
        return jsc_value_new_null(context);
    }
    HeldAnswer& held = found->second;
    Batch& batch = held.batches.front();
    // A piece runs from the previous end to this one. With ends {4, 10}, piece 0 is bytes 0–3 and
    // piece 1 is bytes 4–9.
    const std::uint64_t start = batch.next == 0 ? 0 : batch.piece_ends[batch.next - 1];
    const std::uint64_t end = batch.piece_ends[batch.next];
    const std::string_view piece = batch.mapping.bytes().substr(start, end - start);
    const std::optional<std::span<std::byte>> room = byte_array(bytes);
    // ASCII is copied into the page's array and its length returned. When the array is too small,
    // the negative length tells the page how much room to bring, and the piece stays next.
    if (room && all_ascii(piece)) {
        const auto length = static_cast<double>(piece.size());
        if (room->size() < piece.size()) {
            return jsc_value_new_number(context, -length);  // not taken: the page comes with more room
        }
        std::memcpy(room->data(), piece.data(), piece.size());
        next_piece(found);
        return jsc_value_new_number(context, length);
    }
    // Any other piece, or any call without a Uint8Array, becomes a string. The GBytes wraps the
    // mapped bytes without copying and is released on return.
    const gtk::BytesPtr copy(g_bytes_new_static(piece.data(), piece.size()));
    JSCValue* text = jsc_value_new_string_from_bytes(context, copy.get());
    next_piece(found);
    return text;
}

// An answer goes only when no batch is left and its last batch has come. An answer between batches
// keeps its entry, and so its `received` count for numbering the next batch.
void AnswerDelivery::next_piece(HeldAnswers::iterator found) {
    HeldAnswer& held = found->second;
    if (++held.batches.front().next == held.batches.front().piece_ends.size()) {
        held.batches.pop_front();  // all taken: the file goes
        if (held.batches.empty() && held.complete) {
            m_held.erase(found);
        }
    }
}

void AnswerDelivery::drop_page(std::uint64_t page_id) {
    std::erase_if(m_held, [page_id](const auto& held) { return held.first.first == page_id; });
}

}  // namespace vitrova::extension
