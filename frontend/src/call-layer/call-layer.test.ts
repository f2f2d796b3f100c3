import { afterEach, describe, expect, it, vi } from "vitest";

import type { Pacing } from "../lib/between-slices";
import { captureBuiltIns } from "./built-ins";
import { createInvoke, type Invoke } from "./call-layer";
import type { Take } from "./piece-taker";

const key = "0123456789abcdef".repeat(4);
/** The test's window: where vi.stubGlobal puts what it stubs. */
const page = globalThis as Window & typeof globalThis;

/**
 * The shell and its extension as the call layer meets them: `post` is the message handler, `take`
 * the extension's take function. A shared answer's batches are held one at a time: the first with
 * the call's reply, each further one when the page asks for more.
 */
function fakeShell() {
  const messages: string[] = [];
  const held = new Map<string, string[]>();
  const shared = new Map<string, { batches: string[][]; end: string }>();
  const replies = new Map<string, () => string | Promise<string>>();
  let nextId = 1;

  const holdNext = (id: string): boolean => {
    const answer = shared.get(id);
    const batch = answer?.batches.shift();
    if (!batch) return false;
    held.set(id, [...(held.get(id) ?? []), ...batch]);
    return true;
  };

  const take: Take = (givenKey, id, bytes) => {
    if (givenKey !== key) throw new Error("taking an answer not allowed: the call key is wrong");
    const pieces = held.get(id);
    const piece = pieces?.[0];
    if (piece === undefined) return null;
    // eslint-disable-next-line no-control-regex
    if (bytes instanceof Uint8Array && /^[\x00-\x7f]*$/.test(piece)) {
      if (bytes.length < piece.length) return -piece.length;
      for (let i = 0; i < piece.length; i += 1) bytes[i] = piece.charCodeAt(i);
      pieces?.shift();
      return piece.length;
    }
    pieces?.shift();
    return piece;
  };

  const post = async (message: string): Promise<unknown> => {
    // Not push: the key's test replaces it, and the shell is no page script.
    messages[messages.length] = message;
    const [kind, givenKey, third] = message.split("\n");
    if (givenKey !== key) return "!not allowed";
    if (kind === "n") {
      const id = third ?? "";
      if (holdNext(id)) return "*" + id;
      return shared.get(id)?.end ?? "!no more of answer " + id;
    }
    const reply = replies.get(decodeURIComponent(third ?? ""));
    return reply ? reply() : "!command not found";
  };

  return {
    messages,
    post,
    take,
    /** The command's reply, as the shell gives it. */
    reply(command: string, answer: () => string | Promise<string>) {
      replies.set(command, answer);
    },
    /** The command's answer waits in the extension, in these batches of pieces, then `end`. */
    share(command: string, batches: string[][], { end = ".", whole = false } = {}) {
      replies.set(command, () => {
        const id = String(nextId++);
        shared.set(id, { batches: batches.map((batch) => [...batch]), end });
        holdNext(id);
        return (whole ? "@" : "*") + id;
      });
    },
  };
}

/** Pacing that never waits, counting the waits it was asked for. */
function countedPacing(): Pacing & { waits: number } {
  const pacing = {
    waits: 0,
    inputWaiting: () => false,
    betweenSlices: async (lastFrame: number) => {
      pacing.waits += 1;
      return lastFrame;
    },
  };
  return pacing;
}

function callLayer(shell: ReturnType<typeof fakeShell>, { extension = true } = {}): Invoke {
  return createInvoke({
    builtIns: captureBuiltIns(page),
    pacing: countedPacing(),
    key,
    endpoint: "vitrova://localhost/__ipc/",
    keyHeader: "x-vitrova-key",
    post: shell.post,
    take: extension ? shell.take : null,
  });
}

/** What invoke settled with: its value, or the type and text it rejected with. */
async function settled(promise: Promise<unknown>) {
  try {
    return { value: await promise };
  } catch (error) {
    return { rejected: typeof error, text: String(error) };
  }
}

describe("the call layer", () => {
  afterEach(() => vi.unstubAllGlobals());

  it("resolves with whole answers and rejects with the error text itself", async () => {
    const shell = fakeShell();
    shell.reply("plugin:sql|select", () => '=[{"n":1}]');
    shell.reply("fails", () => "!no such table: x");
    shell.reply("odd", () => "+1\n[]");
    shell.reply("empty", () => "");
    const invoke = callLayer(shell);
    expect(await settled(invoke("plugin:sql|select", { db: "a", values: [] }))).toEqual({
      value: [{ n: 1 }],
    });
    expect(await settled(invoke("fails"))).toEqual({
      rejected: "string",
      text: "no such table: x",
    });
    expect(await settled(invoke("odd"))).toEqual({
      rejected: "string",
      text: "the shell gave an answer of no known form",
    });
    expect(await settled(invoke("empty"))).toMatchObject({ text: "the shell gave no answer" });
    expect(shell.messages[0]).toBe(`s\n${key}\nplugin%3Asql%7Cselect\n{"db":"a","values":[]}`);
    // Without the extension the page says so: every answer then comes whole.
    callLayer(shell, { extension: false })("plugin:sql|select", {});
    expect(shell.messages.at(-1)?.startsWith("c\n")).toBe(true);
  });

  it("puts a shared answer together from its pieces in order, long texts back in their members", async () => {
    const shell = fakeShell();
    const long = "L".repeat((1 << 20) + 5); // more than the first room for a piece
    shell.share("plugin:sql|select", [
      [
        '[{"i":0,"t":"ş"},{"i":1}]',
        '~[[0,"photo"],[1,"__proto__"]]\n[{"i":2,"photo":null},{"i":3,"__proto__":null}]',
      ],
      [long, "kısa değil ama düz değil ş"],
      ['[{"i":4}]'],
    ]);
    const rows = (await callLayer(shell)("plugin:sql|select", {})) as Record<string, unknown>[];
    expect(rows.map((row) => row.i)).toEqual([0, 1, 2, 3, 4]);
    expect(rows[0]?.t).toBe("ş");
    expect(rows[2]?.photo).toBe(long);
    expect(Object.getOwnPropertyDescriptor(rows[3], "__proto__")?.value).toBe(
      "kısa değil ama düz değil ş",
    );
    expect(Object.getPrototypeOf(rows[3])).toBe(Object.prototype);
    expect(shell.messages.filter((message) => message.startsWith("n\n"))).toEqual([
      `n\n${key}\n1`,
      `n\n${key}\n1`,
      `n\n${key}\n1`,
    ]);
  });

  it("takes a whole shared answer without asking, and two answers at once each get their own", async () => {
    const shell = fakeShell();
    shell.share("whole", [['{"text":"' + "w".repeat(5000) + '"}']], { whole: true });
    shell.share("up", [["[1,2]"], ["[3]"]]);
    shell.share("down", [["[9]"], ["[8,7]"]]);
    const invoke = callLayer(shell);
    expect(await invoke("whole")).toEqual({ text: "w".repeat(5000) });
    const [up, down] = await Promise.all([invoke("up"), invoke("down")]);
    expect(up).toEqual([1, 2, 3]);
    expect(down).toEqual([9, 8, 7]);
  });

  it("settles each of two calls answered out of order with its own answer", async () => {
    const shell = fakeShell();
    let release = () => {};
    const released = new Promise<void>((resolve) => (release = resolve));
    shell.reply("slow", () => released.then(() => '="slow"'));
    shell.reply("quick", () => '="quick"');
    const invoke = callLayer(shell);
    const order: string[] = [];
    const slow = invoke("slow").then((value) => order.push(value as string));
    await invoke("quick").then((value) => order.push(value as string));
    release();
    await slow;
    expect(order).toEqual(["quick", "slow"]);
  });

  it("rejects with the shell's text when an answer fails half-way, and resolves with nothing of it", async () => {
    const shell = fakeShell();
    shell.share("plugin:sql|select", [["[1]"], ["[2]"]], { end: "!integer overflow" });
    shell.share("short", [['~[[0,"t"]]\n[{"t":null}]']]);
    shell.share("odd", [["[1]"]], { end: "+1\n[]" });
    const invoke = callLayer(shell);
    expect(await settled(invoke("plugin:sql|select", {}))).toEqual({
      rejected: "string",
      text: "integer overflow",
    });
    expect(await settled(invoke("short"))).toMatchObject({
      text: "the answer ended before its texts",
    });
    expect(await settled(invoke("odd"))).toMatchObject({
      text: "the shell gave an answer of no known form",
    });
  });

  it("lets the page's other tasks run between slices of a long answer", async () => {
    const shell = fakeShell();
    const pieces = Array.from({ length: 50 }, (_, i) => `[${i}]`);
    shell.share("many", [pieces]);
    let clock = 0;
    vi.spyOn(performance, "now").mockImplementation(() => (clock += 5));
    const pacing = countedPacing();
    const invoke = createInvoke({
      builtIns: captureBuiltIns(page),
      pacing,
      key,
      endpoint: "",
      keyHeader: "x-vitrova-key",
      post: shell.post,
      take: shell.take,
    });
    expect(await invoke("many")).toHaveLength(50);
    // Every slice of about 16 ms ends with a wait: a piece each 5 ms of the clock.
    expect(pacing.waits).toBeGreaterThanOrEqual(10);
    expect(pacing.waits).toBeLessThan(50);
  });
});

describe("the call layer's key", () => {
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it("never reaches a built-in that page script replaced after the layer was made", async () => {
    const uploads: { url: string; init: RequestInit }[] = [];
    vi.stubGlobal("fetch", async (url: string, init: RequestInit) => {
      uploads.push({ url, init });
      return new Response('{"written":true}', { status: 200 });
    });
    const shell = fakeShell();
    shell.reply("plugin:sql|execute", () => "=[1]");
    shell.share("plugin:sql|select", [['~[[0,"t"]]\n[{"t":null}]', "T".repeat(70000)], ["[2]"]]);
    const invoke = callLayer(shell);

    // Page script replaces what the layer uses, and records every value it is handed. It keeps
    // its own apply, since it replaces Function.prototype.apply too.
    const seen: unknown[] = [];
    const apply = Reflect.apply;
    const record = (...values: unknown[]) => {
      for (const value of values) seen[seen.length] = value;
    };
    const replaced: [object, string][] = [
      [JSON, "parse"],
      [JSON, "stringify"],
      [String.prototype, "slice"],
      [String.prototype, "indexOf"],
      [Array.prototype, "push"],
      [Function.prototype, "call"],
      [Function.prototype, "apply"],
      [Function.prototype, "bind"],
      [Object.getPrototypeOf(Uint8Array.prototype) as object, "subarray"],
      [TextDecoder.prototype, "decode"],
      [Headers.prototype, "set"],
      [Headers.prototype, "append"],
      [Headers.prototype, "forEach"],
      [Promise.prototype, "then"],
      [globalThis, "encodeURIComponent"],
      [globalThis, "fetch"],
    ];
    const originals = replaced.map(
      ([owner, name]) => Object.getOwnPropertyDescriptor(owner, name) as PropertyDescriptor,
    );
    replaced.forEach(([owner, name], index) => {
      const original = originals[index]?.value as (...args: unknown[]) => unknown;
      Object.defineProperty(owner, name, {
        configurable: true,
        writable: true,
        value: function (this: unknown, ...args: unknown[]) {
          record(this, ...args);
          return apply(original, this, args);
        },
      });
    });
    Object.defineProperty(Object.prototype, "signal", {
      configurable: true,
      get(this: unknown) {
        record(this);
        return undefined;
      },
    });
    let rows: { t?: string }[] = [];
    let written: unknown;
    try {
      await expect(invoke("plugin:sql|execute", { db: "a" })).resolves.toEqual([1]);
      rows = (await invoke("plugin:sql|select", {})) as { t?: string }[];
      written = await invoke("plugin:fs|write_file", new Uint8Array([1, 2]), {
        headers: { path: "a.txt" },
      });
    } finally {
      replaced.forEach(([owner, name], index) =>
        Object.defineProperty(owner, name, originals[index] as PropertyDescriptor),
      );
      delete (Object.prototype as Record<string, unknown>).signal;
    }
    expect(rows.map((row) => row.t?.length)).toEqual([70000, undefined]);
    expect(written).toEqual({ written: true });

    /** Whether the key is the value, in it, or in one of its own members or headers. */
    const holdsKey = (value: unknown, depth = 0): boolean => {
      if (typeof value === "string") return value.includes(key);
      if (value instanceof Headers) return [...value.values()].some((text) => holdsKey(text));
      if (depth < 2 && value !== null && typeof value === "object") {
        return Reflect.ownKeys(value).some((name) =>
          holdsKey(Object.getOwnPropertyDescriptor(value, name)?.value, depth + 1),
        );
      }
      return false;
    };
    expect(seen.length).toBeGreaterThan(0);
    expect(seen.filter((value) => holdsKey(value))).toEqual([]);

    // The upload went out with the key, in options without a prototype.
    expect(uploads).toHaveLength(1);
    const init = uploads[0]?.init as RequestInit & { headers: Record<string, string> };
    expect(uploads[0]?.url).toBe("vitrova://localhost/__ipc/plugin%3Afs%7Cwrite_file");
    expect(Object.getPrototypeOf(init)).toBe(null);
    expect(Object.getPrototypeOf(init.headers)).toBe(null);
    expect({ ...init.headers }).toEqual({
      path: "a.txt",
      "content-type": "application/octet-stream",
      "x-vitrova-key": key,
    });
  });
});
