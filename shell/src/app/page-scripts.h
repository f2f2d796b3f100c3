#pragma once

// Scripts that run in the page's main frame at document start, before any
// script of the page itself.

#include <string>
#include <string_view>

namespace vitrova::app {

// window.__VITROVA_SHELL__ (read-only, true) and window.__VITROVA_IPC__.invoke, which sends every
// call with `call_key` (hexadecimal digits only).
[[nodiscard]] std::string call_layer_script(std::string_view call_key);

// The page's alert and confirm, sent as dialog bridge calls (which the
// permission set refuses, so nothing is shown).
[[nodiscard]] std::string dialog_start_script();

}  // namespace vitrova::app
