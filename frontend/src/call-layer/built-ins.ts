/**
 * Every built-in the call layer uses, taken when it is injected, before any page script runs. Page
 * script can later replace a global, a prototype's method or Function.prototype.call itself: the
 * call layer then still calls the functions it took here, each through a bound `call` (a
 * prototype's method called as `method(receiver, ...arguments)`), so that the key never passes
 * through anything page script put in place, and the calls work whatever it replaced. Objects the
 * call layer hands functions (fetch's options, a header record) have no prototype. An answer is
 * the page's anyway: an await still asks its promise for a constructor, and a promise resolved with
 * an answer asks it for a then.
 */

import type { PacingPlatform } from "../lib/pacing-platform";

type Method<This, Args extends unknown[], Result> = (this: This, ...args: Args) => Result;
type Uncurried<This, Args extends unknown[], Result> = (self: This, ...args: Args) => Result;

/** The pacing's platform (lib/pacing-platform.ts) is among them. */
export interface BuiltIns extends PacingPlatform {
  parseJson(text: string): unknown;
  stringifyJson(value: unknown): string | undefined;
  encodeComponent(text: string): string;
  toText(value: unknown): string;
  slice(text: string, start: number, end?: number): string;
  indexOf(text: string, search: string): number;
  isBytesView(value: unknown): value is ArrayBufferView;
  isArrayBuffer(value: unknown): value is ArrayBuffer;
  /** The page's Blob read as bytes; nothing for anything else. */
  blobBytes(value: unknown): Promise<ArrayBuffer> | null;
  push<T>(list: T[], item: T): void;
  newBytes(length: number): Uint8Array;
  bytesLength(bytes: Uint8Array): number;
  subBytes(bytes: Uint8Array, start: number, end: number): Uint8Array;
  latin1(bytes: Uint8Array): string;
  /** The caller's headers, normalized, as a record without a prototype (lower-case names). */
  headerRecord(init: HeadersInit | undefined): Record<string, string>;
  post(url: string, headers: Record<string, string>, body: BodyInit): Promise<Response>;
  responseStatus(response: Response): number;
  responseText(response: Response): Promise<string>;
  defineConstant(target: object, name: string, value: unknown): void;
  freeze<T extends object>(value: T): Readonly<T>;
}

// An attribute's getter or setter as the prototype has it. Where the prototype has none (outside a
// browser, the attribute is the object's own), the object's own property.
function getter<This, Value>(prototype: object, name: string): Uncurried<This, [], Value> {
  const descriptor = Object.getOwnPropertyDescriptor(prototype, name);
  if (descriptor?.get)
    return uncurryThis<This, [], Value>(descriptor.get as Method<This, [], Value>);
  return (self) => (self as Record<string, Value>)[name] as Value;
}

function setter<This, Value>(prototype: object, name: string): Uncurried<This, [Value], void> {
  const descriptor = Object.getOwnPropertyDescriptor(prototype, name);
  if (descriptor?.set)
    return uncurryThis<This, [Value], void>(descriptor.set as Method<This, [Value], void>);
  return (self, value) => {
    (self as Record<string, Value>)[name] = value;
  };
}

// Function.prototype.call bound to `method`: calling it runs `method` with the receiver first and
// looks nothing up.
const bindCall = Function.prototype.bind.bind(Function.prototype.call) as (
  method: unknown,
) => unknown;
function uncurryThis<This, Args extends unknown[], Result>(
  method: Method<This, Args, Result>,
): Uncurried<This, Args, Result> {
  return bindCall(method) as Uncurried<This, Args, Result>;
}

/** Takes the built-ins from `page` (the window), as it is now. */
export function captureBuiltIns(page: Window & typeof globalThis): BuiltIns {
  const { JSON: json, Object: object, Function: functions } = page;
  const parseJson = json.parse;
  const stringifyJson = json.stringify;
  const encodeComponent = page.encodeURIComponent;
  const toText = page.String;
  const defineProperty = object.defineProperty;
  const freeze = object.freeze;
  const bind = uncurryThis(functions.prototype.bind) as <F>(method: F, self: unknown) => F;
  const slice = uncurryThis(page.String.prototype.slice);
  const indexOf = uncurryThis(page.String.prototype.indexOf);
  const push = uncurryThis(page.Array.prototype.push) as <T>(list: T[], item: T) => number;
  const isView = page.ArrayBuffer.isView;
  const arrayBufferLength = getter<ArrayBuffer, number>(page.ArrayBuffer.prototype, "byteLength");
  const NativePromise = page.Promise;
  const NativeUint8Array = page.Uint8Array;
  const typedArrayPrototype = object.getPrototypeOf(page.Uint8Array.prototype) as object;
  const bytesLength = getter<Uint8Array, number>(typedArrayPrototype, "length");
  const subarray = uncurryThis(page.Uint8Array.prototype.subarray);
  const decoder = new page.TextDecoder("latin1");
  const decode = uncurryThis(page.TextDecoder.prototype.decode);
  const NativeHeaders = page.Headers;
  const headersForEach = uncurryThis(page.Headers.prototype.forEach);
  const fetch = bind(page.fetch, page);
  const status = getter<Response, number>(page.Response.prototype, "status");
  const text = uncurryThis(page.Response.prototype.text);
  const blob = page.Blob;
  const blobSize = blob ? getter<Blob, number>(blob.prototype, "size") : null;
  const blobBytes = blob ? uncurryThis(blob.prototype.arrayBuffer) : null;
  const performanceNow = bind(page.performance.now, page.performance);
  const document = page.document;
  const visibility = getter<Document, DocumentVisibilityState>(
    page.Document.prototype,
    "visibilityState",
  );
  const NativeMessageChannel = page.MessageChannel;
  const port1 = getter<MessageChannel, MessagePort>(page.MessageChannel.prototype, "port1");
  const port2 = getter<MessageChannel, MessagePort>(page.MessageChannel.prototype, "port2");
  const setOnMessage = setter<MessagePort, (() => void) | null>(
    page.MessagePort.prototype,
    "onmessage",
  );
  const portPost = uncurryThis(page.MessagePort.prototype.postMessage) as (
    port: MessagePort,
    message: unknown,
  ) => void;
  const portClose = uncurryThis(page.MessagePort.prototype.close);
  const requestFrame =
    typeof page.requestAnimationFrame === "function"
      ? bind(page.requestAnimationFrame, page)
      : null;
  const setTimer = bind(page.setTimeout, page) as (callback: () => void, ms: number) => number;
  const clearTimer = bind(page.clearTimeout, page);
  const addListener = uncurryThis(page.EventTarget.prototype.addEventListener);

  const builtIns: BuiltIns = {
    parseJson: (value) => parseJson(value),
    stringifyJson: (value) => stringifyJson(value),
    encodeComponent: (value) => encodeComponent(value),
    toText: (value) => toText(value),
    slice: (value, start, end) => slice(value, start, end),
    indexOf: (value, search) => indexOf(value, search),
    isBytesView: (value): value is ArrayBufferView => isView(value),
    isArrayBuffer(value): value is ArrayBuffer {
      try {
        arrayBufferLength(value as ArrayBuffer);
        return true;
      } catch {
        return false;
      }
    },
    blobBytes(value) {
      if (!blobSize || !blobBytes) return null;
      try {
        blobSize(value as Blob);
      } catch {
        return null;
      }
      return blobBytes(value as Blob);
    },
    push(list, item) {
      push(list, item);
    },
    newBytes: (length) => new NativeUint8Array(length),
    bytesLength: (bytes) => bytesLength(bytes),
    subBytes: (bytes, start, end) => subarray(bytes, start, end),
    latin1: (bytes) => decode(decoder, bytes),
    headerRecord(init) {
      const record = { __proto__: null } as unknown as Record<string, string>;
      headersForEach(new NativeHeaders(init), (value, name) => {
        record[name] = value;
      });
      return record;
    },
    post: (url, headers, body) =>
      // No prototype: nothing fetch reads of its options can be found on Object.prototype.
      fetch(url, { __proto__: null, method: "POST", headers, body } as RequestInit),
    responseStatus: (response) => status(response),
    responseText: (response) => text(response),
    promise: <T>(executor: (resolve: (value: T) => void) => void) => new NativePromise<T>(executor),
    now: () => performanceNow(),
    postTask(callback) {
      const channel = new NativeMessageChannel();
      const receiving = port1(channel);
      setOnMessage(receiving, () => {
        portClose(receiving);
        callback();
      });
      portPost(port2(channel), null);
    },
    framesDrawn: () => requestFrame !== null && visibility(document) === "visible",
    requestFrame(callback) {
      if (requestFrame) requestFrame(() => callback());
    },
    setTimer: (callback, ms) => setTimer(callback, ms),
    clearTimer: (id) => clearTimer(id),
    listen(type, callback) {
      addListener(page, type, callback, {
        __proto__: null,
        capture: true,
        passive: true,
      } as AddEventListenerOptions);
    },
    defineConstant(target, name, value) {
      defineProperty(target, name, {
        __proto__: null,
        value,
        writable: false,
        enumerable: false,
        configurable: false,
      } as PropertyDescriptor);
    },
    freeze: (value) => freeze(value),
  };
  return freeze(builtIns);
}
