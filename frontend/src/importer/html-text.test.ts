import { describe, expect, it } from "vitest";

import { decodeHtmlEntities, htmlToText, htmlToTextInSteps } from "./html-text";

describe("decodeHtmlEntities", () => {
  it.each([
    ["named, decimal and hex references", "a &amp; b &#231; &#x15F; &uuml;", "a & b ç ş ü"],
    ["a no-break space stays one", "1&nbsp;TL", "1\u00A0TL"],
    ["an escaped less-than sign stays text", "&lt;b&gt;", "<b>"],
    ["tags stay as written", "<b>kalin</b> &amp;", "<b>kalin</b> &"],
    ["CR LF and lone CR become LF", "a\r\nb\rc", "a\nb\nc"],
    ["a leading line feed is kept", "\nilk", "\nilk"],
    ["a textarea end tag does not cut the text", "a</textarea>&amp;b", "a</textarea>&b"],
    [
      "end tags in any case, a reference cut short before one",
      "&amp</TEXTAREA &#38</textarea/&lt;</textarea",
      "&</TEXTAREA &</textarea/<</textarea",
    ],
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
    ["line feeds written as references stay", "a &#10;&#10; b", "a \n\n b"],
  ])("%s", (_why, html, expected) => {
    expect(htmlToText(html)).toBe(expected);
  });
});

describe("htmlToText on broken markup", () => {
  it.each([
    ['"<div" without a ">" after it stays text', "<p>a</p><div<div<div", "a\n<div<div<div"],
    ['"<>" is no tag', "a<>b<>", "a<>b<>"],
    ['a tag runs from its "<" to the first ">"', "a<b<c>d", "a d"],
    ["an unclosed tag at the end stays", "<b>1</b><b>2<i", "1 2<i"],
    ["a script without its end is only a tag", "<script>x</p><script>y", "x\ny"],
    [
      "each script ends at the first end tag after it",
      "a</script><script>b</script>c<script>d",
      "a c d",
    ],
    [
      "any case; a style ends only at its own end tag",
      "<SCRIPT>x</Script>y<style>p{}</STYLE>z",
      "y z",
    ],
    ["a style end inside a script is script", "<script>a</style><style>b</script>c", "c"],
  ])("%s", (_why, html, expected) => {
    expect(htmlToText(html)).toBe(expected);
  });
});

describe("htmlToTextInSteps", () => {
  // Pieces of one to a few characters cut the texts at nearly every place each step allows.
  it.each([
    [
      "scripts, styles and tags",
      "<script>var a = '<p>';</script>x<SCRIPT>y</script><style>p{}</STYLE><b>z</b>",
    ],
    ["block ends and unended tags", "<div>Bir</div><p>Iki</p><br><li>Uc</li><div<div<b x='>'>y"],
    ["runs of spaces, tabs and no-break spaces", "a \t\u00A0 b\u00A0\u00A0c \t "],
    ["line feeds among white space", "\n \n\na\n\t\n b \n\n\n c\n\n"],
    [
      "references cut short, at the end and in a row",
      "&amp&#38;&#x26&&notin;&not it&uuml&#0000065;&",
    ],
    ["CR LF, lone CR and NUL", "a\r\nb\rc\r\n\r\u0000d&amp;\r"],
    ["a NUL and no reference", "a\u0000b"],
  ])("%s: the same as htmlToText", async (_why, html) => {
    for (const pieceLength of [1, 2, 3, 7]) {
      expect(await htmlToTextInSteps(html, pieceLength)).toBe(htmlToText(html));
    }
  });
});
