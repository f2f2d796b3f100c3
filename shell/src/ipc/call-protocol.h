#pragma once

// The protocol between the page's call layer (frontend/src/call-layer/) and the shell: every message
// kind, reply marker and page global is named here and nowhere else on the shell's side;
// frontend/src/ipc/call-protocol.ts names the same, and a test of the front end reads this file to
// keep the two alike.
//
// Calls. The page posts texts to the script message handler k_message_handler, fields separated by
// a line feed:
//   "c\n<key>\n<command, percent-encoded>\n<arguments JSON>"   a call
//   "s\n<key>\n<command, percent-encoded>\n<arguments JSON>"   the same from a page whose window has
//                                                               the extension's take function
//   "n\n<key>\n<answer id>"                                     more of a shared answer, please
// The shell answers each with one text, its first character saying what follows:
//   "!<error text>"   the call failed with this text
//   "=<JSON text>"    the whole result
//   "@<answer id>"    the whole result waits in the extension, as one piece
//   "*<answer id>"    an array result waits in the extension, in pieces of elements; to "n", more of
//                     it is there now
//   "."               to "n": the answer has ended, every piece was taken
// A page that cannot take shared answers gets every answer whole.
//
// Shared answers. The shell hands the web process's extension (extension/answer-delivery.h) an
// answer as sealed memory files, a batch of pieces each, as messages named k_shared_answer_message
// with the parameters "(stbat)": the answer id, the batch's number (from 0, in order), whether it is
// the last, and where each of its pieces ends in the file, which is the message's one descriptor.
// The extension replies once it holds the batch, with a text "(s)" only when it refused it. A
// message k_dropped_answer_message "(s)" names an answer nobody will take: the extension lets go of
// it. The shell hands on only a few batches past what the page has taken (it has taken all it was
// told of when it asks "n" again) and lets go of an answer the page does not come for.
//
// In the top frame only, the extension defines k_shared_answer_global on the window, read-only: an
// object whose take(key, id, bytes) gives the answer's next piece, or null when it holds none now; a
// wrong key throws. A piece whose bytes are all ASCII, when `bytes` is a Uint8Array, is copied into
// it and its length given, or minus its length, the piece left in place, when the array is too
// small; any other piece is given as a string.
//
// Pieces. A whole answer is its JSON text. An array answer's pieces are JSON arrays of its
// elements, in order; or, where members of those elements hold long texts of printable ASCII,
// k_apart_texts_marker + a JSON list of [element's index in the piece, member's name] + "\n" + the
// array with null in their place, followed by those texts as they are, a piece each
// (ipc/answer-pieces.h writes them).
//
// Page globals. The call layer defines two on the top frame's window, read-only, before any script
// of the page runs: k_shell_marker_global, true, and k_call_layer_global, an object whose
// invoke(command, args, options) makes a call and settles with its answer.
//
// The two file writes do not go through the handler: their bytes are the body of a POST to
// k_call_path + <command, percent-encoded>, with the key in the header k_call_key_header
// (app/configuration.h names both).

namespace vitrova::ipc {

// The kinds of message the page sends.
inline constexpr char k_call_message = 'c';
inline constexpr char k_shared_call_message = 's';
inline constexpr char k_more_message = 'n';

// The first character of the shell's replies.
inline constexpr char k_failed_reply = '!';
inline constexpr char k_whole_reply = '=';
inline constexpr char k_shared_whole_reply = '@';
inline constexpr char k_shared_elements_reply = '*';
inline constexpr char k_ended_reply = '.';

// The first character of a piece whose long texts follow it.
inline constexpr char k_apart_texts_marker = '~';

inline constexpr const char* k_shared_answer_message = "vitrova-answer";
inline constexpr const char* k_dropped_answer_message = "vitrova-answer-dropped";
inline constexpr const char* k_shared_answer_global = "__VITROVA_ANSWERS__";
inline constexpr const char* k_call_layer_global = "__VITROVA_IPC__";
inline constexpr const char* k_shell_marker_global = "__VITROVA_SHELL__";

}  // namespace vitrova::ipc
