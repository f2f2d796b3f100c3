import { afterEach, describe, expect, it, vi } from "vitest";

import type { CallArgs, CallOptions } from "./commands";
import { invoke } from "./invoke";
import { invokeForText } from "./invoke-for-text";
import type { ShellWindow } from "./shell-globals";

const page = globalThis as unknown as ShellWindow;

afterEach(() => {
  delete page.__VITROVA_IPC__;
});

function installShell() {
  const sent = vi.fn((_command: string, _args?: CallArgs, _options?: CallOptions) =>
    Promise.resolve(null),
  );
  page.__VITROVA_IPC__ = { invoke: sent };
  return sent;
}

describe("texts sent through the call layer", () => {
  it.each([
    ["a lone high half", "Daire \uD83D sat", "Daire \uFFFD sat"],
    ["a lone low half", "\uDE00son", "\uFFFDson"],
    ["two halves the wrong way round", "\uDE00\uD83D", "\uFFFD\uFFFD"],
    ["a high half at the end", "Villa\uD83D", "Villa\uFFFD"],
    ["a whole pair", "Ev \uD83D\uDE00 ş İ", "Ev \uD83D\uDE00 ş İ"],
    ["plain text", "Kiralik", "Kiralik"],
  ])("sends %s as well-formed text, in values, lists and keys", async (_case, text, sentText) => {
    const sent = installShell();

    await invoke("plugin:sql|execute", {
      db: "sqlite:vitrova.db",
      query: text,
      values: [text, 3, null, [text]],
      [text]: { nested: text },
    });

    expect(sent).toHaveBeenCalledWith(
      "plugin:sql|execute",
      {
        db: "sqlite:vitrova.db",
        query: sentText,
        values: [sentText, 3, null, [sentText]],
        [sentText]: { nested: sentText },
      },
      {},
    );
  });

  it("passes raw bytes on untouched and makes header texts well-formed", async () => {
    const sent = installShell();
    const bytes = new Uint8Array([0xed, 0xa0, 0x80]);

    await invoke("plugin:fs|write_file", bytes, { headers: { path: "/tmp/a\uD800.pdf" } });

    expect(sent.mock.calls[0]![1]).toBe(bytes);
    expect(sent.mock.calls[0]![2]).toEqual({ headers: { path: "/tmp/a\uFFFD.pdf" } });
  });
});

describe("commands that answer with one text", () => {
  function answerWith(answer: unknown) {
    page.__VITROVA_IPC__ = { invoke: vi.fn(() => Promise.resolve(answer)) };
    return invokeForText("fetch_listing_html", { url: "https://x.example/" });
  }

  it("hand the text on, an empty one too", async () => {
    await expect(answerWith("<html></html>")).resolves.toBe("<html></html>");
    await expect(answerWith("")).resolves.toBe("");
  });

  it.each([
    ["null", null],
    ["a number", 7],
    ["a list of texts", ["a"]],
  ])("reject %s, naming the command", async (_case, answer) => {
    await expect(answerWith(answer)).rejects.toBe("fetch_listing_html: the answer is not a text");
  });
});
