#include "app/page-scripts.h"

#include <string>
#include <utility>

#include "app/configuration.h"
#include "ipc/shared-answer-protocol.h"

namespace vitrova::app {

namespace {

// Calls go as texts to the "vitrova" message handler (app/message-route.h describes them), each
// with the call key, which stays in this closure: frames reach the handler too, but never the key.
// An array answer may come in pieces, parsed one by one as they arrive, so that no single step holds
// the page for long. Where the web process runs the application's extension, the page's window has
// its take function before any script runs; the call layer keeps it here and says so with each call,
// and a large answer then waits in the extension, in batches whose pieces are taken with the key and
// parsed a task at a time. Only this closure keeps that function: a frame could put a look-alike on the
// window later, but never before this script has run. Bytes (the two file writes) go as the raw body of a
// POST to /__ipc/<name>, with the caller's headers and the key in x-vitrova-key; a Blob is read into an
// ArrayBuffer first, since a Blob as a fetch body crashes WebKitGTK 2.50 inside
// webkit_uri_scheme_request_get_http_body. Failures reject with the answer's text itself, never an
// Error object.
// The @NAMES@ are filled in with the shell's own values as the script is made.
constexpr std::string_view k_call_layer = R"js((() => {
  'use strict';
  const key = '@KEY@';
  const endpoint = '@ENDPOINT@';
  const handler = window.webkit.messageHandlers['@HANDLER@'];
  const post = handler.postMessage.bind(handler);
  const isBytes = (value) => value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  const textOf = (error) => String(error && error.message ? error.message : error);
  const answers = window['@ANSWERS@'];
  const take = answers && typeof answers.take === 'function' ? answers.take.bind(answers) : null;
  const callKind = take === null ? 'c' : 's';

  async function send(message) {
    let piece;
    try {
      piece = await post(message);
    } catch (error) {
      throw textOf(error);
    }
    if (typeof piece !== 'string' || piece.length === 0) throw 'the shell gave no answer';
    return piece;
  }

  // How many pieces of an answer are asked for ahead of the one being parsed, so that the shell
  // sends them meanwhile; asking past the last piece only gets refusals nobody reads.
  const piecesAhead = 4;

  // Lets the page's other tasks (input, rendering) run before the next piece.
  const nextTask = () => new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(null);
  });

  // Pieces are taken and parsed until about this many milliseconds have passed, then the page's
  // other tasks run: a task of its own for every piece cost more than the pieces themselves.
  const sliceMs = 16;

  // WebKit draws no frame while tasks keep coming, so a typed character would not show until the
  // answer is in: once this long has passed since the last frame the pieces waited for, they wait
  // for the next one to be drawn, or for frameWaitMs when it is slow to come. A page out of sight
  // draws no frames and does not wait.
  const framePeriodMs = 48;
  const frameWaitMs = 32;
  // A key, a press, a click or a field's input after the last frame the pieces saw drawn: its change
  // is drawn after the next piece, not up to framePeriodMs later, and a frame slow to come is waited
  // for again after every piece until it has been drawn. Input comes only between tasks, so a slice
  // under way has seen none of it.
  let inputAt = -Infinity;
  let drawnAt = -Infinity;
  for (const type of ['keydown', 'input', 'pointerdown', 'click']) {
    window.addEventListener(type, () => { inputAt = performance.now(); }, { capture: true, passive: true });
  }
  const visible = () => document.visibilityState === 'visible';
  const inputWaiting = () => inputAt > drawnAt && visible();
  const afterFrame = () => new Promise((resolve) => {
    let waiting = true;
    const go = () => {
      if (!waiting) return;
      waiting = false;
      clearTimeout(timer);
      resolve(nextTask());  // a task after the frame's callbacks, so after its painting too
    };
    const timer = setTimeout(go, frameWaitMs);
    requestAnimationFrame(() => {
      drawnAt = performance.now();
      go();
    });
  });
  // Between slices: a frame when one is due or input waits for one, else a task.
  function betweenSlices(lastFrame) {
    if (inputWaiting() || (visible() && performance.now() - lastFrame >= framePeriodMs)) {
      return afterFrame().then(() => performance.now());
    }
    return nextTask().then(() => lastFrame);
  }

  // The elements of an array answer, from its pieces in order: JSON arrays of elements, or "~", the
  // members whose long texts travel apart as [element, name] pairs, a line feed and the array with
  // null in their place, followed by those texts as they are, a piece each.
  function elementsOf() {
    const items = [];
    const apart = [];
    let filled = 0;
    return {
      add(piece) {
        if (filled < apart.length) {
          const [element, name] = apart[filled];
          element[name] = piece;
          filled += 1;
          return;
        }
        let elements;
        if (piece[0] === '~') {
          const end = piece.indexOf('\n');
          elements = JSON.parse(piece.slice(end + 1));
          apart.length = 0;
          filled = 0;
          for (const [index, name] of JSON.parse(piece.slice(1, end))) apart.push([elements[index], name]);
        } else {
          elements = JSON.parse(piece);
        }
        for (const item of elements) items.push(item);
      },
      end() {
        if (filled < apart.length) throw 'the answer ended before its texts';
        return items;
      },
    };
  }

  // A piece of plain ASCII comes as its bytes in this array, read as Latin-1 into a string of one
  // byte a character: the extension's string from bytes would read it as UTF-8, through a copy of
  // twice its size. The extension answers with the piece's length, or minus it when the array is
  // too small; any other piece comes as a string.
  const latin1 = new TextDecoder('latin1');
  const firstRoom = 1 << 20;
  function pieceTaker(id) {
    let room = null;
    return () => {
      room ??= new Uint8Array(firstRoom);
      let piece = take(key, id, room);
      if (typeof piece === 'number' && piece < 0) {
        room = new Uint8Array(Math.max(-piece, 2 * room.length));
        piece = take(key, id, room);
      }
      return typeof piece === 'number' ? latin1.decode(room.subarray(0, piece)) : piece;
    };
  }

  // An array answer comes in batches: once the extension holds no more of it, the shell says
  // whether another batch has come ('*'), the answer has ended ('.') or failed ('!').
  async function takeShared(marker, id) {
    const takePiece = pieceTaker(id);
    if (marker === '@') return JSON.parse(takePiece());
    const elements = elementsOf();
    let sliceStart = performance.now();
    let lastFrame = sliceStart;
    for (;;) {
      const piece = takePiece();
      if (piece === null) {
        const more = await send('n\n' + key + '\n' + id);
        if (more[0] === '!') throw more.slice(1);
        if (more[0] === '.') return elements.end();
        if (more[0] !== '*') throw 'the shell gave an answer of no known form';
        sliceStart = performance.now();
        continue;
      }
      elements.add(piece);
      if (inputWaiting() || performance.now() - sliceStart >= sliceMs) {
        lastFrame = await betweenSlices(lastFrame);
        sliceStart = performance.now();
      }
    }
  }

  async function call(command, args) {
    let piece = await send(callKind + '\n' + key + '\n' + encodeURIComponent(command) + '\n' +
      JSON.stringify(args === undefined ? {} : args));
    const elements = elementsOf();
    const ahead = [];
    let id = null;
    const ask = () => {
      const next = send('n\n' + key + '\n' + id);
      next.catch(() => {});
      ahead.push(next);
    };
    for (;;) {
      const marker = piece[0];
      if (marker === '!') throw piece.slice(1);
      if (marker === '=') return JSON.parse(piece.slice(1));
      if (marker === '@' || marker === '*') return takeShared(marker, piece.slice(1));
      if (marker === '.') {
        elements.add(piece.slice(1));
        return elements.end();
      }
      if (marker !== '+') throw 'the shell gave an answer of no known form';
      const end = piece.indexOf('\n');
      if (id === null) {
        id = piece.slice(1, end);
        for (let i = 0; i < piecesAhead; i += 1) ask();
      } else {
        ask();
      }
      elements.add(piece.slice(end + 1));
      piece = await ahead.shift();
    }
  }

  async function upload(command, bytes, options) {
    const headers = new Headers((options && options.headers) || {});
    if (!headers.has('Content-Type')) headers.set('Content-Type', 'application/octet-stream');
    headers.set('@KEY_HEADER@', key);
    let response;
    try {
      response = await fetch(endpoint + encodeURIComponent(command), { method: 'POST', headers, body: bytes });
    } catch (error) {
      throw textOf(error);
    }
    const text = await response.text();
    if (response.status !== 200) throw text;
    return JSON.parse(text);
  }

  async function invoke(command, args = {}, options = {}) {
    if (typeof Blob !== 'undefined' && args instanceof Blob) {
      return upload(command, await args.arrayBuffer(), options);
    }
    if (isBytes(args)) return upload(command, args, options);
    return call(command, args);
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

std::string call_layer_script(std::string_view call_key) {
    const std::string endpoint = std::string(k_origin) + std::string(k_call_path);
    const std::pair<std::string_view, std::string_view> values[] = {
        {"@KEY@", call_key},
        {"@ENDPOINT@", endpoint},
        {"@HANDLER@", k_message_handler},
        {"@ANSWERS@", ipc::k_shared_answer_global},
        {"@KEY_HEADER@", k_call_key_header},
    };
    std::string script(k_call_layer);
    for (const auto& [name, value] : values) {
        for (std::size_t at = script.find(name); at != std::string::npos;
             at = script.find(name, at + value.size())) {
            script.replace(at, name.size(), value);
        }
    }
    return script;
}
std::string_view dialog_start_script() noexcept {
    return k_dialog_start;
}

}  // namespace vitrova::app
