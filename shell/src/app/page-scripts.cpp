#include "app/page-scripts.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/configuration.h"
#include "assets/embedded-files.h"
#include "assets/embedded-page-scripts.h"
#include "ipc/call-protocol.h"

namespace vitrova::app {

namespace {

// The page's alert and confirm, split where the call layer's global (ipc::k_call_layer_global) goes.
constexpr std::string_view k_dialog_start_head = R"js((() => {
  'use strict';
  const ipc = window.)js";
constexpr std::string_view k_dialog_start_tail = R"js(;
  const text = (args) => (args.length === 0 ? '' : String(args[0]));
  window.alert = function alert(...args) {
    ipc.invoke('plugin:dialog|message', { message: text(args) }).catch(() => {});
  };
  window.confirm = async function confirm(...args) {
    return ipc.invoke('plugin:dialog|confirm', { message: text(args) });
  };
})();
)js";

}  // namespace

std::string call_layer_script(std::string_view call_key) {
    const assets::EmbeddedFiles scripts(assets::embedded_page_scripts());
    const std::optional<std::vector<std::uint8_t>> layer = scripts.lookup("/call-layer.js");
    if (!layer) {
        return R"js(console.error("the call layer is missing from this build");)js";
    }
    // The script reads its values from the one parameter of the function it is wrapped in
    // (frontend/src/call-layer/main.ts), where page script never reaches them.
    const nlohmann::json values{
        {"key", std::string(call_key)},
        {"endpoint", std::string(k_origin) + std::string(k_call_path)},
        {"keyHeader", k_call_key_header},
        {"handler", k_message_handler},
        {"answersGlobal", ipc::k_shared_answer_global},
    };
    std::string script = "((callLayerValues) => {\n";
    script.append(layer->begin(), layer->end());
    script.append("\n})(" + values.dump() + ");\n");
    return script;
}

std::string dialog_start_script() {
    std::string script(k_dialog_start_head);
    script.append(ipc::k_call_layer_global);
    script.append(k_dialog_start_tail);
    return script;
}

}  // namespace vitrova::app
