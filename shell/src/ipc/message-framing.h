#pragma once

// Reading the page's messages and writing the shell's replies (ipc/call-protocol.h describes both).

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vitrova::ipc {

struct CallMessage {
    std::string_view key;
    std::string command;  // decoded
    std::string_view arguments;
    bool shared_answers{false};  // the page can take shared answers
};

struct MoreMessage {
    std::string_view key;
    std::string_view answer_id;
};

using RouteMessage = std::variant<CallMessage, MoreMessage>;

// The views point into `text`. Nothing for a text of neither form.
[[nodiscard]] std::optional<RouteMessage> parse_route_message(std::string_view text);

// The replies, each its marker and what follows it.
[[nodiscard]] std::string failed_reply(std::string_view text);
[[nodiscard]] std::string whole_reply(std::string json_text);
[[nodiscard]] std::string ended_reply();
// "@" or "*" with the answer's id.
[[nodiscard]] std::string shared_reply(bool whole, std::string_view answer_id);

}  // namespace vitrova::ipc
