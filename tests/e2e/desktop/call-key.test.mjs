// Page script that replaces the built-ins the call layer could use, records everything they are
// handed and then lets the page call the shell: a statement, a large answer shared through the
// extension, and both kinds of file write. The call key (64 hexadecimal digits) reaches none of
// what it put in place, and the calls still work.
import assert from "node:assert/strict";

import { test } from "./lib/registry.mjs";

const hostilePage = `
const done = arguments[arguments.length - 1];
const saw = [];
const apply = Reflect.apply;
const construct = Reflect.construct;
const define = Object.defineProperty;
const describe = Object.getOwnPropertyDescriptor;
const record = (name, values) => {
  for (let i = 0; i < values.length; i += 1) saw[saw.length] = [name, values[i]];
};
const typedArray = Object.getPrototypeOf(Uint8Array.prototype);
const methods = [
  ["JSON.parse", JSON, "parse"], ["JSON.stringify", JSON, "stringify"],
  ["String slice", String.prototype, "slice"], ["String indexOf", String.prototype, "indexOf"],
  ["String charAt", String.prototype, "charAt"], ["String split", String.prototype, "split"],
  ["String concat", String.prototype, "concat"], ["String toString", String.prototype, "toString"],
  ["Array push", Array.prototype, "push"], ["Array join", Array.prototype, "join"],
  ["Array iterator", Array.prototype, Symbol.iterator],
  ["Function call", Function.prototype, "call"], ["Function apply", Function.prototype, "apply"],
  ["Function bind", Function.prototype, "bind"],
  ["subarray", typedArray, "subarray"], ["TextDecoder decode", TextDecoder.prototype, "decode"],
  ["Headers set", Headers.prototype, "set"], ["Headers append", Headers.prototype, "append"],
  ["Headers has", Headers.prototype, "has"], ["Headers forEach", Headers.prototype, "forEach"],
  ["Headers iterator", Headers.prototype, Symbol.iterator],
  ["Promise then", Promise.prototype, "then"], ["Promise catch", Promise.prototype, "catch"],
  ["Blob arrayBuffer", Blob.prototype, "arrayBuffer"], ["Response text", Response.prototype, "text"],
  ["Response json", Response.prototype, "json"],
  ["MessagePort postMessage", MessagePort.prototype, "postMessage"],
  ["performance.now", Performance.prototype, "now"],
  ["addEventListener", EventTarget.prototype, "addEventListener"],
  ["encodeURIComponent", window, "encodeURIComponent"], ["fetch", window, "fetch"],
  ["Headers", window, "Headers"], ["Promise", window, "Promise"], ["Uint8Array", window, "Uint8Array"],
  ["TextDecoder", window, "TextDecoder"], ["MessageChannel", window, "MessageChannel"],
  ["requestAnimationFrame", window, "requestAnimationFrame"], ["setTimeout", window, "setTimeout"],
  ["String", window, "String"], ["Object.defineProperty", Object, "defineProperty"],
  ["handler postMessage", Object.getPrototypeOf(window.webkit.messageHandlers.vitrova), "postMessage"],
];
// Getters on Object.prototype for what fetch and addEventListener read of their options, and on
// Promise.prototype for the constructor that await asks for.
const readers = [
  ["reads signal", Object.prototype, "signal"], ["reads headers", Object.prototype, "headers"],
  ["reads mode", Object.prototype, "mode"], ["reads credentials", Object.prototype, "credentials"],
  ["reads once", Object.prototype, "once"], ["reads then", Object.prototype, "then"],
  ["reads constructor", Promise.prototype, "constructor"],
];
const originals = [];
for (const [name, owner, property] of methods) {
  const original = describe(owner, property);
  if (!original || typeof original.value !== "function") continue;
  const replaced = original.value;
  const stand_in = function (...args) {
    // No spread: it would go through the array iterator, which is replaced too.
    const values = [this];
    for (let i = 0; i < args.length; i += 1) values[values.length] = args[i];
    record(name, values);
    return new.target ? construct(replaced, args, new.target) : apply(replaced, this, args);
  };
  stand_in.prototype = replaced.prototype;
  Object.setPrototypeOf(stand_in, replaced); // keeps a constructor's own functions (Promise.race)
  originals.push([owner, property, original]);
  define(owner, property, { ...original, value: stand_in });
}
for (const [name, owner, property] of readers) {
  const original = describe(owner, property);
  originals.push([owner, property, original]);
  define(owner, property, {
    configurable: true,
    get() {
      record(name, [this]);
      return original ? original.value : undefined;
    },
  });
}
const restore = () => {
  for (let i = originals.length - 1; i >= 0; i -= 1) {
    const [owner, property, original] = originals[i];
    if (original) define(owner, property, original);
    else delete owner[property];
  }
};

const ipc = window.__VITROVA_IPC__;
const settle = (promise) => promise.then((value) => ({ value }), (error) => ({ error: String(error) }));
(async () => {
  const results = {};
  try {
  try {
    const db = await ipc.invoke("plugin:sql|load", { db: "sqlite:calls.db" });
    await ipc.invoke("plugin:sql|execute", { db, query: "CREATE TABLE IF NOT EXISTS hostile (i INTEGER, t TEXT)", values: [] });
    await ipc.invoke("plugin:sql|execute", { db, query: "DELETE FROM hostile", values: [] });
    // Texts of 300 KB of plain ASCII: the answer is shared, its texts travel apart.
    for (let i = 0; i < 4; i += 1) {
      await ipc.invoke("plugin:sql|execute", {
        db, query: "INSERT INTO hostile VALUES ($1, $2)", values: [i, "x".repeat(300000) + i],
      });
    }
    const rows = await ipc.invoke("plugin:sql|select", { db, query: "SELECT i, t FROM hostile ORDER BY i", values: [] });
    results.rows = rows.length === 4 && rows.every((row, i) => row.i === i && row.t === "x".repeat(300000) + i);
    results.small = await ipc.invoke("plugin:sql|select", { db, query: "SELECT 1 AS one", values: [] });
    // Writes to a place no save dialog chose are refused, but their key went all the same.
    results.bytes = await settle(ipc.invoke("plugin:fs|write_file", new Uint8Array([1, 2]).buffer,
      { headers: { path: "never-chosen.pdf" } }));
    results.blob = await settle(ipc.invoke("plugin:fs|write_file", new Blob(["ab"]),
      { headers: new Headers({ path: "never-chosen.pdf" }) }));
  } catch (error) {
    results.failed = String(error);
  } finally {
    restore();
  }
  // What held 64 hexadecimal digits: a text, or a text in an object's own members or headers.
  const key = /[0-9a-f]{64}/;
  const holdsKey = (value, depth) => {
    if (typeof value === "string") return key.test(value);
    if (value instanceof Headers) {
      try {
        return [...value.values()].some((text) => key.test(text));
      } catch {
        return false; // the object a replaced constructor was called on, not yet made a Headers
      }
    }
    if (depth < 2 && value !== null && (typeof value === "object" || typeof value === "function")) {
      return Reflect.ownKeys(value).some((name) => {
        const member = Object.getOwnPropertyDescriptor(value, name);
        return member !== undefined && "value" in member && holdsKey(member.value, depth + 1);
      });
    }
    return false;
  };
  // Nor does the text of the function the page was given.
  results.sourceHoldsKey = key.test(Function.prototype.toString.call(ipc.invoke));
  const leaks = saw.filter(([, value]) => holdsKey(value, 0)).map(([name]) => name);
  const used = [...new Set(saw.map(([name]) => name))];
  done({ results, leaks: [...new Set(leaks)], used });
  } catch (error) {
    done({ results: { failed: "outer " + String(error) } });
  }
})();`;

test(
  "page script that replaces built-ins never gets the call key, and the calls still work",
  async (context) => {
    const profile = await context.newProfile("hostile-page");
    const app = await context.startDriven(profile);
    try {
      const found = await app.executeAsync(hostilePage);
      assert.equal(found.results.failed, undefined, found.results.failed);
      assert.deepEqual(found.leaks, [], "no replaced built-in was handed the key");
      assert.equal(found.results.sourceHoldsKey, false);
      assert.ok(found.results.rows, "the large answer came intact");
      assert.deepEqual(found.results.small, [{ one: 1 }]);
      for (const kind of ["bytes", "blob"]) {
        assert.match(found.results[kind].error ?? "", /^forbidden path: never-chosen.pdf$/, kind);
      }
      // The page's own calls went through them: each was in place while the shell was called.
      assert.ok(found.used.length > 0);
    } finally {
      await app.end();
    }
  },
  { timeoutMs: 180000 },
);
