import { messageKind, replyMarker } from "../ipc/call-protocol";
import type { Pacing } from "../lib/between-slices";
import { answerElements } from "./answer-elements";
import type { BuiltIns } from "./built-ins";
import { type Take, pieceTaker } from "./piece-taker";

/** What the shell fills in as it injects the call layer. */
export interface CallLayerValues {
  key: string;
  /** Where the two file writes go: this + the command, percent-encoded. */
  endpoint: string;
  keyHeader: string;
  handler: string;
  answersGlobal: string;
}

export interface CallLayerSetting {
  builtIns: BuiltIns;
  pacing: Pacing;
  key: string;
  endpoint: string;
  keyHeader: string;
  /** The message handler's postMessage, bound to it. */
  post(message: string): Promise<unknown>;
  /** The extension's take function, bound to it; null where the web process has none. */
  take: Take | null;
}

export interface CallOptions {
  headers?: HeadersInit;
}

export type Invoke = (command: string, args?: unknown, options?: CallOptions) => Promise<unknown>;

/** Pieces are taken and parsed until about this long has passed, then the page's other tasks run. */
const sliceMs = 16;

/**
 * `invoke` over the shell's message handler (shell/src/ipc/call-protocol.h): a call's answer comes
 * whole, or waits in the extension, whose pieces are taken with the key and parsed a slice at a
 * time so that no single step holds the page for long. Bytes (the two file writes) go as the raw
 * body of a POST with the caller's headers and the key. Failures reject with the answer's text
 * itself, never an Error object.
 */
export function createInvoke(setting: CallLayerSetting): Invoke {
  const { builtIns, pacing, key, endpoint, keyHeader, post, take } = setting;
  const { parseJson, stringifyJson, encodeComponent, toText, slice, now } = builtIns;
  const callKind = take === null ? messageKind.call : messageKind.sharedCall;

  const textOf = (error: unknown): string =>
    toText(
      error !== null && typeof error === "object" && "message" in error ? error.message : error,
    );

  async function send(message: string): Promise<string> {
    let reply: unknown;
    try {
      reply = await post(message);
    } catch (error) {
      throw textOf(error);
    }
    if (typeof reply !== "string" || reply.length === 0) throw "the shell gave no answer";
    return reply;
  }

  async function takeShared(whole: boolean, answerId: string): Promise<unknown> {
    const takePiece = pieceTaker(builtIns, take as Take, key, answerId);
    if (whole) return parseJson(takePiece() ?? "");
    const elements = answerElements(builtIns);
    let sliceStart = now();
    let lastFrame = sliceStart;
    for (;;) {
      const piece = takePiece();
      if (piece === null) {
        const more = await send(messageKind.more + "\n" + key + "\n" + answerId);
        const marker = slice(more, 0, 1);
        if (marker === replyMarker.failed) throw slice(more, 1);
        if (marker === replyMarker.ended) return elements.end();
        if (marker !== replyMarker.sharedElements)
          throw "the shell gave an answer of no known form";
        sliceStart = now();
        continue;
      }
      elements.add(piece);
      if (pacing.inputWaiting() || now() - sliceStart >= sliceMs) {
        lastFrame = await pacing.betweenSlices(lastFrame);
        sliceStart = now();
      }
    }
  }

  async function call(command: string, args: unknown): Promise<unknown> {
    const reply = await send(
      callKind +
        "\n" +
        key +
        "\n" +
        encodeComponent(command) +
        "\n" +
        stringifyJson(args === undefined ? {} : args),
    );
    const marker = slice(reply, 0, 1);
    const rest = slice(reply, 1);
    if (marker === replyMarker.failed) throw rest;
    if (marker === replyMarker.whole) return parseJson(rest);
    if (take !== null && marker === replyMarker.sharedWhole) return takeShared(true, rest);
    if (take !== null && marker === replyMarker.sharedElements) return takeShared(false, rest);
    throw "the shell gave an answer of no known form";
  }

  async function upload(command: string, bytes: BodyInit, options: CallOptions): Promise<unknown> {
    const headers = builtIns.headerRecord(options?.headers);
    if (!("content-type" in headers)) headers["content-type"] = "application/octet-stream";
    headers[keyHeader] = key;
    let response: Response;
    try {
      response = await builtIns.post(endpoint + encodeComponent(command), headers, bytes);
    } catch (error) {
      throw textOf(error);
    }
    const text = await builtIns.responseText(response);
    if (builtIns.responseStatus(response) !== 200) throw text;
    return parseJson(text);
  }

  return async function invoke(command, args = {}, options = {}) {
    command = toText(command);
    const blob = builtIns.blobBytes(args);
    if (blob !== null) return upload(command, await blob, options);
    if (builtIns.isBytesView(args) || builtIns.isArrayBuffer(args)) {
      return upload(command, args as BodyInit, options);
    }
    return call(command, args);
  };
}
