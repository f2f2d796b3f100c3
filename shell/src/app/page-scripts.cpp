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

constexpr std::string_view k_dialog_start = R"js((() => {
  'use strict';
  const ipc = window.__VITROVA_IPC__;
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

std::string_view dialog_start_script() noexcept {
    return k_dialog_start;
}

}  // namespace vitrova::app
