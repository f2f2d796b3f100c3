import { describe, expect, it } from "vitest";

import { withoutUnendedTag } from "./unended-tag";

const page =
  '<!doctype html><title>Ilan</title><style>p{}</style><script>var a = 1;</script><p class="x">Fiyat';
const endless = "<div".repeat(20);

/** The document's mode and markup as the HTML parser makes them of the text. */
function parsed(text: string): string {
  const doc = new DOMParser().parseFromString(text, "text/html");
  return `${doc.compatMode} ${doc.documentElement.outerHTML}`;
}

describe("withoutUnendedTag", () => {
  it.each<[string, string, boolean]>([
    ["start tags after the last >", `${page}${endless}`, true],
    [
      "an end tag after the last >, text before it",
      `${page} 4.250.000 TL &amp</textarea&amp;`,
      true,
    ],
    ["attributes and quotes in the tag", `${page}<img src="/a.jpg' alt='x`, true],
    ["the last > inside a quoted attribute", `${page}<a title="1>2" ${endless}`, true],
    ["comments that all end", `<!-- a --><!--> b <!---> ${page}${endless}`, true],
    [
      "elements of text content that all end",
      `${page}<textarea></textarea><xmp>x</xmp>${endless}`,
      true,
    ],
    [
      "a script whose escapes end before its end tag",
      `${page}<script><!--<script>--></script>${endless}`,
      true,
    ],
    ["no doctype", `<p class="Detay">x</p>${endless}`, true],
    ["inside a textarea", `${page}<textarea>a > b ${endless}`, false],
    [
      "inside a title, also after another element's end tag",
      `<title>x</style> > ${endless}`,
      false,
    ],
    ["inside a style", `<style>p > a {}${endless}`, false],
    ["inside a comment", `${page}<!-- a > b ${endless}`, false],
    [
      "inside a comment opened within an ended one",
      `<!-- <!-- a -->${page}<!--x>${endless}`,
      false,
    ],
    [
      "inside a script after its end tag only ended an escape",
      `<script><!--<script></script>-->x${endless}`,
      false,
    ],
    ["inside a script opened twice", `<script></script><script>a > b${endless}`, false],
    ["inside plain text", `<plaintext>a > b ${endless}`, false],
    ["inside a CDATA section", `<svg><![CDATA[ a > b ${endless}`, false],
    ["a < that opens no tag", `${page} 3 < 4`, false],
    ["a bogus comment", `${page}<?xml ${endless}`, false],
    ["no > at all", `  <div class=x ${endless}`, true],
  ])("%s", (_why, text, cut) => {
    const result = withoutUnendedTag(text);
    expect(result.length < text.length).toBe(cut);
    expect(parsed(result)).toBe(parsed(text));
    // Where the text is kept whole, cutting it at the opening would have changed the document.
    const opening = text.indexOf("<", text.lastIndexOf(">") + 1);
    if (!cut) expect(parsed(text.slice(0, opening))).not.toBe(parsed(text));
  });
});
