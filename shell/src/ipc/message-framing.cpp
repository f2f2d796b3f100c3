/*
 * Splits a page message into fields that each end in a line feed, and builds the shell's replies,
 * each a single marker character followed by its text. A call message yields its key, its
 * percent-decoded command and everything after as arguments. A more message yields its key and an
 * answer id.
 */
#include "ipc/message-framing.h"

#include <utility>

#include "core/percent-decoding.h"
#include "ipc/call-protocol.h"

namespace vitrova::ipc {

namespace {

// The next field up to a line feed; the rest of `text` stays behind it.
std::optional<std::string_view> take_line(std::string_view& text) {
    // Without a line feed the field is incomplete, so nothing is taken and `text` is left as it
    // was.
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

std::string marked(char marker, std::string_view text) {
    std::string reply(1, marker);
    reply.append(text);
    return reply;
}

}  // namespace

std::string failed_reply(std::string_view text) {
    return marked(k_failed_reply, text);
}

std::string whole_reply(std::string json_text) {
    // The marker is put in front of the JSON text the caller gave up, so the reply needs no second
    // string.
    json_text.insert(0, 1, k_whole_reply);
    return json_text;
}

std::string ended_reply() {
    return {k_ended_reply};
}

std::string shared_reply(bool whole, std::string_view answer_id) {
    return marked(whole ? k_shared_whole_reply : k_shared_elements_reply, answer_id);
}

std::optional<RouteMessage> parse_route_message(std::string_view text) {
    const std::optional<std::string_view> kind = take_line(text);
    const std::optional<std::string_view> key = kind ? take_line(text) : std::nullopt;
    // The kind must be exactly one character, and both the kind and the key must end in a line
    // feed; an empty first line fails here.
    if (!key || kind->size() != 1) {
        return std::nullopt;
    }
    const char first = kind->front();
    if (first == k_call_message || first == k_shared_call_message) {
        const std::optional<std::string_view> command = take_line(text);
        if (!command) {
            return std::nullopt;
        }
        return CallMessage{.key = *key,
                           .command = core::percent_decode(*command),
                           .arguments = text,
                           .shared_answers = first == k_shared_call_message};
    }
    // The answer id is the whole rest of the text: it must not be empty and must hold no further
    // line feed.
    if (first == k_more_message && !text.empty() && text.find('\n') == std::string_view::npos) {
        return MoreMessage{.key = *key, .answer_id = text};
    }
    return std::nullopt;
}

}  // namespace vitrova::ipc
