#include "app/page-scripts.h"

namespace vitrova::app {

namespace {

// Every call is a POST to /__ipc/<name>. Bytes travel as the raw body with
// the caller's headers; anything else as a JSON body. A Blob is read into an
// ArrayBuffer first: a Blob as a fetch body crashes WebKitGTK 2.50 inside
// webkit_uri_scheme_request_get_http_body. Failures reject with the answer's
// text itself, never an Error object.
constexpr std::string_view k_call_layer = R"js((() => {
  'use strict';
  const endpoint = 'vitrova://localhost/__ipc/';
  const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value);

  async function invoke(command, args = {}, options = {}) {
    const headers = new Headers((options && options.headers) || {});
    let body;
    if (typeof Blob !== 'undefined' && args instanceof Blob) {
      body = await args.arrayBuffer();
    } else if (isBytes(args)) {
      body = args;
    } else {
      body = JSON.stringify(args === undefined ? {} : args);
      headers.set('Content-Type', 'application/json');
    }
    if (isBytes(body) && !headers.has('Content-Type')) {
      headers.set('Content-Type', 'application/octet-stream');
    }
    let response;
    try {
      response = await fetch(endpoint + encodeURIComponent(command), { method: 'POST', headers, body });
    } catch (error) {
      throw String(error && error.message ? error.message : error);
    }
    const text = await response.text();
    if (response.status !== 200) throw text;
    return JSON.parse(text);
  }

  Object.defineProperty(window, '__VITROVA_SHELL__', {
    value: true, writable: false, enumerable: false, configurable: false,
  });
  Object.defineProperty(window, '__VITROVA_IPC__', {
    value: Object.freeze({ invoke }), writable: false, enumerable: false, configurable: false,
  });
})();
)js";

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

std::string_view call_layer_script() noexcept {
    return k_call_layer;
}
std::string_view dialog_start_script() noexcept {
    return k_dialog_start;
}

}  // namespace vitrova::app
