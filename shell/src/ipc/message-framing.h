#pragma once

// The texts of the message route between the page's call layer and the shell.
//
// The page sends one of two texts, fields separated by a line feed:
//   "c\n<key>\n<command, percent-encoded>\n<arguments JSON>"   a call
//   "n\n<key>\n<answer id>"                                     the next piece of an answer
//
// The shell answers every message with one piece, its first character saying what follows:
//   "!<error text>"            the call failed with this text
//   "=<JSON text>"             the whole result
//   "+<answer id>\n<JSON array>" some elements of an array result; more follow, asked for by id
//   ".<JSON array>"            the last elements of an array result
// A large array result thus reaches the page in pieces that it parses one at a time, between which
// it stays free to answer the user; any other result travels whole.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ipc/reply.h"

namespace vitrova::ipc {

struct CallMessage {
    std::string_view key;
    std::string command;  // decoded
    std::string_view arguments;
};

struct NextPieceMessage {
    std::string_view key;
    std::string_view answer_id;
};

using RouteMessage = std::variant<CallMessage, NextPieceMessage>;

// The views point into `text`. Nothing for a text of neither form.
[[nodiscard]] std::optional<RouteMessage> parse_route_message(std::string_view text);

// An answer cut into the pieces it is sent in, in order; `answer_id` names the answer in its "+"
// pieces. Array results whose JSON text reaches `piece_bytes` are cut between elements into arrays
// of about that many bytes (an element larger than that travels alone); everything else is one
// piece. A result that cannot be written as JSON (a text that is not UTF-8) is an error piece.
[[nodiscard]] std::vector<std::string> cut_answer(const Answer& answer, std::size_t piece_bytes,
                                                  std::string_view answer_id);

}  // namespace vitrova::ipc
