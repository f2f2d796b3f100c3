#pragma once

// The names the shell and its web-process extension share.
//
// The shell starts the extension with the call key as its start data (a string). For every shared
// answer it sends the page a message named k_shared_answer_message whose parameters are
// "(sat)": the answer id and the end of each piece in the file, with the file as the message's one
// descriptor. The extension replies once it holds the answer. In the top frame only, it puts
// k_shared_answer_global on the window (read-only): an object whose take(key, id) gives the
// answer's next piece as a string, or null when none is left; a wrong key throws.

namespace vitrova::ipc {

inline constexpr const char* k_shared_answer_message = "vitrova-answer";
inline constexpr const char* k_shared_answer_global = "__VITROVA_ANSWERS__";

}  // namespace vitrova::ipc
