#include "app/startup-probe.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "gtk/object-ptr.h"
#include "gtk/webkit-ptr.h"

namespace vitrova::app {

namespace {

constexpr const char* k_handler = "vitrovaStartupProbe";

// A mutation observer's callback runs right after the insertion, before the
// page paints, so "first-render" is React's first commit into #root. The
// records are painted once the count reads more than zero, the pictures of the
// cards in sight are decoded and the frame after that has been drawn: a message
// posted from a frame callback is handled after that frame's paint.
// "records-counted" marks the moment the count first shows, before the cards' pictures.
// Meanwhile, from the first rendering to the records painted, a beat every few
// milliseconds notes the longest gap between beats: the longest the page's
// thread was held, during which a key or a click would have waited. It is
// reported just before the records-painted line.
constexpr const char* k_probe_script = R"js((() => {
  'use strict';
  const report = (text) => window.webkit.messageHandlers.vitrovaStartupProbe.postMessage(text);
  const afterPaint = (text) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => report(text);
    channel.port2.postMessage(null);
  });
  // The engine starts a frame only once the one before it is composited: the callback of the frame
  // after App's first one runs once that first frame is on its way to the screen.
  const afterNextFrame = (text) => requestAnimationFrame(() => report(text));
  const inSight = (element) => {
    const box = element.getBoundingClientRect();
    return box.bottom > 0 && box.right > 0 && box.top < innerHeight && box.left < innerWidth;
  };
  let rendered = false;
  let counted = false;
  let longest = 0;
  let beat = null;
  let last = 0;
  const startBeats = () => {
    last = performance.now();
    beat = setInterval(() => {
      const now = performance.now();
      longest = Math.max(longest, now - last);
      last = now;
    }, 4);
  };
  const watch = new MutationObserver(() => {
    if (!rendered) {
      const root = document.getElementById('root');
      if (root === null || root.firstChild === null) return;
      rendered = true;
      report('first-render');
      afterPaint('first-painted');
      requestAnimationFrame(() => afterNextFrame('first-shown'));
      startBeats();
    }
    const count = /^(\d+) ilan kayitli$/.exec(
      document.querySelector('.portfolio-count')?.textContent ?? '');
    if (count === null || count[1] === '0') return;
    if (!counted) {
      counted = true;
      report('records-counted ' + count[1]);
    }
    const cards = [...document.querySelectorAll('.listing-grid > .listing-card')];
    if (cards.length === 0) return;
    watch.disconnect();
    const pictures = cards.filter(inSight).flatMap((card) => [...card.querySelectorAll('img')]);
    Promise.allSettled(pictures.map((picture) => picture.decode())).then(() => {
      clearInterval(beat);
      longest = Math.max(longest, performance.now() - last);
      report('longest-hold ' + Math.round(longest));
      afterPaint('records-painted ' + count[1]);
    });
  });
  watch.observe(document, { childList: true, subtree: true, characterData: true });
})();
)js";

void on_probe_message(WebKitUserContentManager* /*content*/, WebKitJavascriptResult* message,
                      gpointer /*data*/) {
    // The monotonic clock is the one the bench read when it started the process.
    const auto now = static_cast<std::int64_t>(g_get_monotonic_time());
    const gtk::TextPtr text(jsc_value_to_string(webkit_javascript_result_get_js_value(message)));
    std::printf("vitrova-startup-probe %s %" PRId64 "\n", text.get() != nullptr ? text.get() : "?", now);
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
                                 G_CALLBACK(&on_probe_message), nullptr);
}

}  // namespace vitrova::app
