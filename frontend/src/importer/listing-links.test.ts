import { describe, expect, it } from "vitest";

import { ImportFailure } from "./import-failure";
import { discoverListingLinks, isListingDetailUrl } from "./listing-links";
import { readSitemapEntries } from "./sitemap-reading";
import { parseXmlDocument } from "./xml-document";

const site = "https://doruvan-emlak.example";
const listingA = `${site}/ilan/satilik-daire/konut-12345`;
const listingB = `${site}/emlak/ilanlar/bahceli-villa-kiralik`;

const imageNs = 'xmlns:image="http://www.google.com/schemas/sitemap-image/1.1"';
const entry = (loc: string, imageTitle?: string) =>
  `<url><loc>${loc}</loc>${
    imageTitle === undefined
      ? ""
      : `<image:image><image:loc>${site}/f.jpg</image:loc><image:title>${imageTitle}</image:title></image:image>`
  }</url>`;

describe("isListingDetailUrl", () => {
  it.each([
    [listingA, true],
    [listingB, true],
    [`${site}/ilan/satilik/`, false],
    [`${site}/emlak/ilanlar/satilik`, false],
    [`${site}/emlak/konut/daire-detayli-arama`, false],
    [`${site}/emlak/konut/kategori_3`, false],
    [`${site}/tr/i/satilik-daire-12345`, false],
    [`${site}/e/satilik/daire-12345`, false],
    [`${site}/ilan/satilik/liste-12345.xml`, false],
    [`${site}/hakkimizda/ekip/uye-12345`, false],
    [`${site}/ilan/satilik/kisa-ad`, false],
    [`${site}/İLAN/SATILIK/DAİRE-12345`, false],
    [`${site}/ILAN/SATILIK/DAIRE-12345`, false],
    [`${site}/Emlak/Satilik/Konut-12345`, true],
    ["/ilan/satilik/daire-12345", false],
  ])("%s: %s", (address, expected) => {
    expect(isListingDetailUrl(address)).toBe(expected);
  });
});

describe("readSitemapEntries", () => {
  it("pairs each page address with its first image title and drops empty ones", () => {
    const doc = parseXmlDocument(
      `<urlset ${imageNs}>${entry(" /a ", " Bir ")}${entry("/b")}<url><loc> </loc></url><url><title>x</title><loc>/c</loc></url></urlset>`,
    );
    expect(readSitemapEntries(doc!)).toEqual([
      { loc: "/a", imageTitle: "Bir" },
      { loc: "/b", imageTitle: "" },
      { loc: "/c", imageTitle: "" },
    ]);
  });
});

describe("discoverListingLinks", () => {
  it.each<[string, string, string, string[]]>([
    [
      "a url set without image titles: every page, resolved and filtered",
      `<?xml version="1.0"?><urlset>${entry("/ilan/satilik-daire/konut-12345")}${entry("/hakkimizda")}${entry(listingB)}</urlset>`,
      `${site}/sitemap.xml`,
      [listingA, listingB],
    ],
    [
      "with some image titles only acceptable titled entries count",
      `<urlset ${imageNs}>${entry(listingA, "Satılık daire")}${entry(listingB)}${entry(`${site}/ilan/satilik/daire-999`, "12345")}</urlset>`,
      `${site}/sitemap.xml`,
      [listingA],
    ],
    [
      "a sitemap index yields nothing",
      `<?xml version="1.0"?><sitemapindex><sitemap><loc>${listingA}</loc></sitemap></sitemapindex>`,
      `${site}/sitemap_index.xml`,
      [],
    ],
    [
      "an RSS feed gives its link texts, not link attributes",
      `<rss><channel><item><link> ${listingA} </link></item><item><link href="${listingB}"/></item></channel></rss>`,
      `${site}/feed`,
      [listingA],
    ],
    [
      "JSON: nested url members and array texts as written; relative ones are dropped",
      `\uFEFF{"data":{"url":"${listingA}"},"list":["${listingB}","/ilan/satilik/daire-777"]}`,
      `${site}/ilanlar.json`,
      [listingA, listingB],
    ],
    ["an empty JSON array", "[]", `${site}/a.json`, []],
    [
      "HTML anchors resolved against the page, repeats once, furniture and the image 9 dropped",
      `<a href="konut-12345">A</a><a href="/emlak/ilanlar/bahceli-villa-kiralik">B</a><a href="${listingA}">A2</a><a href="">x</a><a href="/ilan/satilik/9.jpg">9</a><a href="/ilan/satilik/">kategori</a>`,
      `${site}/ilan/satilik-daire/`,
      [listingA, listingB],
    ],
    [
      "a text beginning with <ilan is read as HTML",
      `<ilan><a href="${listingA}">A</a></ilan>`,
      `${site}/x`,
      [listingA],
    ],
    ["XML that is not well-formed yields nothing", `<urlset>${entry(listingA)}<url>`, site, []],
  ])("%s", (_why, text, address, expected) => {
    expect(discoverListingLinks(text, address)).toEqual(expected);
  });

  it("fails on a text that begins like JSON and is not JSON", () => {
    expect(() => discoverListingLinks("{ bozuk", site)).toThrow(ImportFailure);
  });
});
