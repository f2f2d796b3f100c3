#include "app/startup-probe.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "gtk/webkit-ptr.h"

namespace vitrova::app {

namespace {

constexpr const char* k_handler = "vitrovaStartupProbe";

// A mutation observer's callback runs right after the insertion, before the
// page paints, so the moment is React's first commit into #root.
constexpr const char* k_probe_script = R"js((() => {
  'use strict';
  const watch = new MutationObserver(() => {
    const root = document.getElementById('root');
    if (root === null || root.firstChild === null) return;
    watch.disconnect();
    window.webkit.messageHandlers.vitrovaStartupProbe.postMessage(0);
  });
  watch.observe(document, { childList: true, subtree: true });
})();
)js";

void on_first_render(WebKitUserContentManager* /*content*/, gpointer /*message*/, gpointer /*data*/) {
    // The monotonic clock is the one the bench read when it started the process.
    std::printf("vitrova-startup-probe first-render %" PRId64 "\n",
                static_cast<std::int64_t>(g_get_monotonic_time()));
    std::fflush(stdout);
}

}  // namespace

gtk::SignalConnection add_startup_probe(WebKitUserContentManager* content) {
    const gtk::UserScriptPtr script(
        webkit_user_script_new(k_probe_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr));
    webkit_user_content_manager_add_script(content, script.get());
    webkit_user_content_manager_register_script_message_handler(content, k_handler);
    return gtk::SignalConnection(content, "script-message-received::vitrovaStartupProbe",
                                 G_CALLBACK(&on_first_render), nullptr);
}

}  // namespace vitrova::app
