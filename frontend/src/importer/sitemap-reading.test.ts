import { describe, expect, it } from "vitest";

import { readSitemapEntries } from "./sitemap-reading";
import { parseXmlDocument } from "./xml-document";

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
