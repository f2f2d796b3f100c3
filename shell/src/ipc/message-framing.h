#pragma once

// The texts of the message route between the page's call layer and the shell.
//
// The page sends one of three texts, fields separated by a line feed:
//   "c\n<key>\n<command, percent-encoded>\n<arguments JSON>"   a call
//   "s\n<key>\n<command, percent-encoded>\n<arguments JSON>"   the same from a page that can take
//                                                               shared answers (see below)
//   "n\n<key>\n<answer id>"                                     the next piece of an answer
//
// The shell answers every message with one piece, its first character saying what follows:
//   "!<error text>"            the call failed with this text
//   "=<JSON text>"             the whole result
//   "+<answer id>\n<JSON array>" some elements of an array result; more follow, asked for by id
//   ".<JSON array>"            the last elements of an array result
//   "@<answer id>"             the whole result waits as a shared answer, in one piece
//   "*<answer id>"             an array result waits as a shared answer, in pieces of elements
// A large array result thus reaches the page in pieces that it parses one at a time, between which
// it stays free to answer the user; any other result travels whole.
//
// A shared answer is a run of sealed memory files that the shell hands to the web process's
// extension (extension/answer-delivery.h) one batch at a time, replying once the first is held
// there; the page takes its pieces from there with the key. When the extension holds no more of an
// array answer, the page asks with "n" and its id: the shell replies "*<answer id>" once another
// batch is held, "." with an empty array once the answer has ended, or "!" when it failed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ipc/answer-pieces.h"
#include "ipc/reply.h"

namespace vitrova::ipc {

struct CallMessage {
    std::string_view key;
    std::string command;  // decoded
    std::string_view arguments;
    bool shared_answers{false};  // the page can take shared answers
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
[[nodiscard]] std::vector<std::string> cut_answer(Answer answer, std::size_t piece_bytes,
                                                  std::string_view answer_id);

// The texts of cut_into_pieces (ipc/answer-pieces.h) with their markers: one text as "=", several
// as "+" pieces and a last ".".
[[nodiscard]] std::vector<std::string> frame_pieces(std::vector<std::string> texts,
                                                    std::string_view answer_id);

[[nodiscard]] std::string error_piece(std::string_view text);

}  // namespace vitrova::ipc
