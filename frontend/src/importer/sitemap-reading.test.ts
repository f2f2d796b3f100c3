import { describe, expect, it } from "vitest";

import { firstSitemapLocHolding, readSitemapEntries, readSitemapLocs } from "./sitemap-reading";
import { ElementTexts, parseXmlDocument } from "./xml-document";

function entriesOf(body: string) {
  const doc = parseXmlDocument(
    `<urlset xmlns:image="http://www.google.com/schemas/sitemap-image/1.1">${body}</urlset>`,
  );
  if (!doc) throw new Error("not well-formed");
  return readSitemapEntries(doc).map(({ loc, imageTitle }) => [loc, imageTitle]);
}

describe("readSitemapEntries", () => {
  it.each([
    [
      "each url with its first image title",
      "<url><loc> /a </loc><image:image><image:title> A </image:title></image:image>" +
        "<image:image><image:title>A2</image:title></image:image></url><url><loc>/b</loc></url>",
      [
        ["/a", "A"],
        ["/b", ""],
      ],
    ],
    [
      "a title that is the url's own child or not under an image does not count",
      "<url><loc>/a</loc><title>own</title><x><title>other</title></x></url>",
      [["/a", ""]],
    ],
    [
      "an image title deeper down counts",
      "<url><loc>/a</loc><x><image><title>deep</title></image></x></url>",
      [["/a", "deep"]],
    ],
    [
      "nested urls: the outer one takes the first image title anywhere below it",
      "<url><loc>/outer</loc><url><loc>/inner</loc><image:image><image:title>in</image:title>" +
        "</image:image></url><image:image><image:title>out</image:title></image:image></url>",
      [
        ["/outer", "in"],
        ["/inner", "in"],
      ],
    ],
    [
      "a url without a loc of its own is dropped; a nested loc is not its own",
      "<url><x><loc>/deep</loc></x><url><loc>/b</loc></url></url><url><loc> </loc></url>",
      [["/b", ""]],
    ],
  ])("%s", (_why, body, expected) => {
    expect(entriesOf(body)).toEqual(expected);
  });
});

describe("element texts gathered in one walk", () => {
  const documents = [
    "<urlset><url><loc> /a <![CDATA[<b>]]><!-- c --><?pi x?> b </loc></url><url><loc/></url></urlset>",
    "<urlset><url><loc>a<url><loc>b<url><loc>c</loc></url>d</loc></url>e</loc></url></urlset>",
    "<x:urlset xmlns:x='urn:x'><x:url><x:loc>\n ilan \n</x:loc></x:url><loc>top</loc></x:urlset>",
  ];

  it.each(documents)("each element's trimmed text content: %s", (text) => {
    const doc = parseXmlDocument(text);
    if (!doc) throw new Error("not well-formed");
    const texts = new ElementTexts(doc);
    for (const element of Array.from(doc.getElementsByTagName("*")))
      expect(texts.trimmed(element)).toBe((element.textContent ?? "").trim());
  });

  it.each([
    [
      "a word split over two addresses is in neither",
      "<url><loc>/kon</loc></url><url><loc>ut/1</loc></url>",
      undefined,
    ],
    [
      "a word over text and CDATA is in one",
      "<url><loc>/kon<![CDATA[ut]]>/1</loc></url>",
      "/konut/1",
    ],
    [
      "an outer address holds its inner one's word",
      "<url><loc>/a<url><loc>/ilan</loc></url></loc></url>",
      "/a/ilan",
    ],
    [
      "an address under no url does not count",
      "<x><loc>/ilan</loc></x><url><loc>/emlak</loc></url>",
      "/emlak",
    ],
  ])("the first listing address: %s", (_why, body, expected) => {
    const doc = parseXmlDocument(`<urlset>${body}</urlset>`);
    if (!doc) throw new Error("not well-formed");
    expect(firstSitemapLocHolding(doc, ["ilan", "emlak", "konut"])).toBe(expected);
  });

  it("the first page address holding a listing word is the one a search of each would find", () => {
    let state = 9;
    const next = (below: number) => {
      state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
      return (state >>> 8) % below;
    };
    const pieces = ["<url><loc>", "</loc></url>", "<url>", "</url>", "<loc>", "</loc>", "<x>"];
    pieces.push("</x>", "ilan", "İLAN", "kon", "ut", "emlak", "/a", " ", "<![CDATA[sat]]>", "ilik");
    const words = ["ilan", "emlak", "satilik", "kiralik", "konut", "isyeri"];
    let compared = 0;
    for (let attempt = 0; attempt < 400; attempt += 1) {
      const body = Array.from({ length: next(16) }, () => pieces[next(pieces.length)]).join("");
      const doc = parseXmlDocument(`<urlset>${body}</urlset>`);
      if (!doc) continue;
      compared += 1;
      const searched = readSitemapLocs(doc).find((loc) =>
        /ilan|emlak|satilik|kiralik|konut|isyeri/i.test(loc),
      );
      expect(firstSitemapLocHolding(doc, words)).toBe(searched);
    }
    // Enough of the drawn texts are well-formed to say something.
    expect(compared).toBeGreaterThan(40);
  });
});
