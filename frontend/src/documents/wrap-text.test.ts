import { describe, expect, it } from "vitest";

import { wrapText } from "./wrap-text";

// One millimetre per character keeps the expected breaks readable.
const measure = (text: string) => text.length;

describe("wrapText", () => {
  it.each([
    ["", 10, [""]],
    ["short", 10, ["short"]],
    ["aaaa bbbb cccc", 9, ["aaaa bbbb", "cccc"]],
    ["aaaa bbbb", 8, ["aaaa", "bbbb"]],
    ["line one\nline two", 20, ["line one", "line two"]],
    ["a\r\n\nb", 20, ["a", "", "b"]],
    ["Ilan No: 5   Durum: Satilik", 30, ["Ilan No: 5   Durum: Satilik"]],
    // A word wider than the width: its first piece fills the current line, the last begins the next.
    ["ab cdefghijklmnop qr", 6, ["ab cde", "fghijk", "lmnop", "qr"]],
    ["abcdefghij kl", 4, ["abcd", "efgh", "ij", "kl"]],
    ["abcdefg h", 4, ["abcd", "efg", "h"]],
    ["abcd efghij", 5, ["abcd", "efghi", "j"]],
  ])("%j in %d mm", (text, width, lines) => {
    expect(wrapText(text, width, measure)).toEqual(lines);
  });

  it("moves on by one character when not even one fits", () => {
    expect(wrapText("abc", 0.5, measure)).toEqual(["a", "b", "c"]);
  });
});
