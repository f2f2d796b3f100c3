#pragma once

// The names the shell and its web-process extension share.
//
// The shell starts the extension with the call key as its start data (a string). A shared answer
// goes in batches, each a message named k_shared_answer_message whose parameters are "(stbat)": the
// answer id, the batch's number (from 0, in order), whether it is the last, and the end of each of
// its pieces in its file, with the file as the message's one descriptor. The extension replies
// once it holds the batch, with a text "(s)" only when it refused it. A message named
// k_dropped_answer_message, "(s)", names an answer that failed: the extension lets go of what it
// holds of it.
//
// In the top frame only, the extension puts k_shared_answer_global on the window (read-only): an
// object whose take(key, id, bytes) gives the answer's next piece, or null when it holds none now
// (more may come in a later batch); a wrong key throws. A piece whose bytes are all ASCII, when
// `bytes` is a Uint8Array, is copied into it and its length is given, or minus its length, leaving
// the piece in place, when the array is too small; any other piece is given as a string. Each
// batch is let go of once its last piece is taken.

namespace vitrova::ipc {

inline constexpr const char* k_shared_answer_message = "vitrova-answer";
inline constexpr const char* k_dropped_answer_message = "vitrova-answer-dropped";
inline constexpr const char* k_shared_answer_global = "__VITROVA_ANSWERS__";

}  // namespace vitrova::ipc
