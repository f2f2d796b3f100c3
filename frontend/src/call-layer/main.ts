/**
 * The call layer as the shell injects it into the top frame at document start, before any script
 * of the page: the shell wraps this script in a function whose one parameter, callLayerValues,
 * holds its values (call-layer.ts). It puts the shell's marker (true, window.__VITROVA_SHELL__)
 * and the call layer's invoke (window.__VITROVA_IPC__.invoke) on the page, both read-only and named
 * in call-protocol.ts, and keeps the key in this closure: frames reach the message handler too, but
 * never the key.
 */
import { callLayerGlobal, shellMarkerGlobal } from "../ipc/call-protocol";
import { createPacing } from "../lib/between-slices";
import { captureBuiltIns } from "./built-ins";
import { type CallLayerValues, createInvoke } from "./call-layer";
import type { Take } from "./piece-taker";

declare const callLayerValues: CallLayerValues;

interface ShellPage {
  webkit: { messageHandlers: Record<string, { postMessage(message: string): Promise<unknown> }> };
}

function install(page: Window & typeof globalThis, values: CallLayerValues): void {
  const builtIns = captureBuiltIns(page);
  const handler = (page as unknown as ShellPage).webkit.messageHandlers[values.handler];
  if (!handler) throw "the shell's message handler is missing";
  const post = handler.postMessage.bind(handler);
  // The extension's take function is on the window before any script runs: a look-alike put there
  // later is never seen.
  const answers = (page as unknown as Record<string, { take?: unknown } | undefined>)[
    values.answersGlobal
  ];
  const take =
    answers && typeof answers.take === "function" ? (answers.take.bind(answers) as Take) : null;
  const pacing = createPacing(builtIns);
  // Its input listeners go on the window now, ahead of any of the page's own.
  pacing.inputWaiting();
  const invoke = createInvoke({
    builtIns,
    pacing,
    key: values.key,
    endpoint: values.endpoint,
    keyHeader: values.keyHeader,
    post,
    take,
  });
  builtIns.defineConstant(page, shellMarkerGlobal, true);
  builtIns.defineConstant(page, callLayerGlobal, builtIns.freeze({ invoke }));
}

install(window, callLayerValues);
