import { describe, expect, it } from "vitest";

import { decodeHtmlEntities, htmlToText } from "./html-text";

describe("decodeHtmlEntities", () => {
  it.each([
    ["named, decimal and hex references", "a &amp; b &#231; &#x15F; &uuml;", "a & b ç ş ü"],
    ["a no-break space stays one", "1&nbsp;TL", "1\u00A0TL"],
    ["an escaped less-than sign stays text", "&lt;b&gt;", "<b>"],
    ["tags stay as written", "<b>kalin</b> &amp;", "<b>kalin</b> &"],
    ["CR LF and lone CR become LF", "a\r\nb\rc", "a\nb\nc"],
    ["a leading line feed is kept", "\nilk", "\nilk"],
    ["a textarea end tag does not cut the text", "a</textarea>&amp;b", "a</textarea>&b"],
    ["plain text is unchanged", "Satılık daire", "Satılık daire"],
  ])("%s", (_why, text, expected) => {
    expect(decodeHtmlEntities(text)).toBe(expected);
  });
});

describe("htmlToText", () => {
  it.each([
    [
      "scripts and styles go, block ends break lines",
      "<script>var a = '<p>';</script><style>p{}</style><div>Bir</div><p>Iki</p><li>Uc</li>",
      "Bir\nIki\nUc",
    ],
    ["a br with a slash or attributes is only a blank", "a<br/>b<br class='x'>c<br>d", "a b c\nd"],
    ["runs of blanks and empty lines shrink", "a \t\u00A0 b</p>\n\n   <p>c", "a b\nc"],
    ["references are decoded after the tags went", "&lt;b&gt; &amp;nbsp;", "<b> &nbsp;"],
    ["a no-break space reference stays in the text", "1&nbsp;250 TL", "1\u00A0250 TL"],
  ])("%s", (_why, html, expected) => {
    expect(htmlToText(html)).toBe(expected);
  });
});
