import { describe, expect, it } from "vitest";

import { isFeedUrl, isSiteRootUrl, sitemapCandidates, toImportCandidates } from "./import-sources";

describe("toImportCandidates", () => {
  it("numbers the addresses, titles them by the segment before the last and ticks the first 20", () => {
    const addresses = Array.from(
      { length: 25 },
      (_, index) => `https://x.example/ilan/satilik-daire-merkez/${12345 + index}`,
    );
    const candidates = toImportCandidates(addresses);
    expect(candidates).toHaveLength(25);
    expect(candidates[0]).toEqual({
      id: `0-${addresses[0]}`,
      url: addresses[0],
      title: "satilik daire merkez",
      selected: true,
    });
    expect(candidates.map((candidate) => candidate.selected).lastIndexOf(true)).toBe(19);
    expect(new Set(candidates.map((candidate) => candidate.id)).size).toBe(25);
  });

  it.each([
    ["https://x.example/ilan/%C3%A7ok-g%C3%BCzel/1/", "%C3%A7ok g%C3%BCzel"],
    ["https://x.example/tek", "x.example"],
  ])("titles %s as %j", (address, title) => {
    expect(toImportCandidates([address])[0]?.title).toBe(title);
  });
});

describe("isFeedUrl", () => {
  it.each([
    ["https://x.example/sitemap.ashx", true],
    ["https://x.example/ilanlar.XML", true],
    ["https://x.example/ilanlar.json?sayfa=2", true],
    ["https://x.example/feed", true],
    ["https://x.example/rss/feed_tr", true],
    ["https://x.example/feedback", false],
    ["https://x.example/ilan/satilik/daire-12345", false],
  ])("%s: %s", (address, expected) => {
    expect(isFeedUrl(address)).toBe(expected);
  });
});

describe("sitemapCandidates", () => {
  it("keeps a non-default port and drops path, query and fragment", () => {
    expect(sitemapCandidates("https://X.example:8443/tr-TR/a?b=1#c")).toEqual([
      "https://x.example:8443/sitemap.ashx",
      "https://x.example:8443/sitemap.xml",
      "https://x.example:8443/sitemap_index.xml",
    ]);
  });

  it("drops a default port and gives an unparsable address back alone", () => {
    expect(sitemapCandidates("http://x.example:80/")[0]).toBe("http://x.example/sitemap.ashx");
    expect(sitemapCandidates("x.example")).toEqual(["x.example"]);
  });
});

describe("isSiteRootUrl", () => {
  it.each([
    ["https://x.example", true],
    ["https://x.example/", true],
    ["https://x.example//", true],
    ["https://x.example/tr-TR", true],
    ["https://x.example/tr-TR/?a=1", true],
    ["https://x.example/tr-tr", false],
    ["https://x.example/ilan", false],
    ["x.example", false],
  ])("%s: %s", (address, expected) => {
    expect(isSiteRootUrl(address)).toBe(expected);
  });
});
