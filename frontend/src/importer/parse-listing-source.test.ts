import { describe, expect, it, vi } from "vitest";

import { listingPageHtml } from "../testing/listing-page";
import { ImportFailure } from "./import-failure";
import type { ListingCommands } from "./listing-commands";
import { parseListingSource } from "./parse-listing-source";

const pageUrl = "https://doruvan-emlak.example/ilan/satilik-daire/drv-1042";

/** Commands answering from a table of pages; photos answer "data:" + address, except failing ones. */
function fakeCommands(pages: Record<string, string> = {}, failingPhotos: string[] = []) {
  const commands: ListingCommands = {
    fetchListingHtml: vi.fn(async (url: string) => {
      const page = pages[url];
      if (page === undefined) throw `Ilan sayfasi hata dondu: 404 ${url}`;
      return page;
    }),
    fetchImageDataUrl: vi.fn(async (url: string) => {
      if (failingPhotos.includes(url)) throw "Gorsel hata dondu: 500";
      return `data:image/jpeg;base64,${url}`;
    }),
  };
  return commands;
}

async function failureOf(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  throw new Error("expected a failure");
}

describe("parseListingSource: HTML listing page", () => {
  it("reads the labelled fields, title-derived values, description and photos", async () => {
    const commands = fakeCommands();
    const listing = await parseListingSource(listingPageHtml, pageUrl, commands);
    expect(listing).toEqual({
      title: "Satılık 3+1 Daire 145 m2 Zemin Kat",
      price: "4.250.000 TL",
      status: "Satilik",
      listingNo: "DRV-1042",
      propertyAuthorizationNo: "0701234",
      eidsNo: "55-66",
      city: "Antalya",
      district: "Muratpaşa",
      squareMeters: "145",
      rooms: "3+1",
      bathrooms: "2",
      floor: "Zemin Kat",
      siteName: "Gül Sitesi",
      deedStatus: "Kat Mülkiyetli",
      description: "Denize yürüme mesafesinde.\nDoğalgaz & asansör.",
      images: [
        "data:image/jpeg;base64,https://doruvan-emlak.example/foto/1.jpg",
        "data:image/jpeg;base64,https://doruvan-emlak.example/foto/2.webp?w=800",
      ],
    });
  });

  it("leaves out a photo that cannot be fetched and keeps the others' order", async () => {
    const commands = fakeCommands({}, ["https://doruvan-emlak.example/foto/1.jpg"]);
    const listing = await parseListingSource(listingPageHtml, pageUrl, commands);
    expect(listing.images).toEqual([
      "data:image/jpeg;base64,https://doruvan-emlak.example/foto/2.webp?w=800",
    ]);
    expect(commands.fetchImageDataUrl).toHaveBeenCalledTimes(2);
  });

  it.each([
    [
      "labels give area, rooms and floor when the title does not",
      "<h1>Bahçeli ev</h1><p>İlan No: 7</p><p>Fiyat 1.500.000 TL</p><p>Net Alan: 120,5 m² net</p><p>Oda Sayısı: 4+1</p><p>Bulunduğu Kat: 2</p>",
      { squareMeters: "120,5", rooms: "4+1", floor: "2", price: "1.500.000 TL" },
    ],
    [
      "the title falls back to the document title, collapsed",
      "<title> Kiralık   dükkan </title><p>Ilan No: 8</p><p>Ilan Fiyati: 30.000 TL</p>",
      { title: "Kiralık dükkan", status: "Kiralik", price: "30.000 TL" },
    ],
    [
      "Durum matches inside the İlan Durumu line and its rest names the status",
      "<h1>Daire 2+1</h1><p>İlan Durumu: Kiralık</p><p>İlan No: 11</p><p>İlan Fiyatı: 15.000 TL</p>",
      { status: "Kiralik" },
    ],
    [
      "an earlier deed line makes Durum miss, and the title decides",
      "<h1>Kiralık daire</h1><p>Tapu Durumu: Kat Mülkiyetli</p><p>İlan Durumu: Satılık</p><p>İlan No: 9</p><p>İlan Fiyatı: 1.250 TL</p>",
      { status: "Kiralik", price: "1.250 TL" },
    ],
    [
      "without a description block or label the page's first lines are the description",
      "<h1>Ev 1</h1><p>İlan No: 10</p><p>İlan Fiyatı: 20.000 TL</p><p>Açıklama</p>",
      { description: "Ev 1\nİlan No: 10\nİlan Fiyatı: 20.000 TL\nAçıklama" },
    ],
    [
      "of a longer page only the first 12 lines, when the heading ends the page",
      `<h1>Ev 2</h1><p>İlan No: 11</p><p>İlan Fiyatı: 20.000 TL</p>${"<p>satir</p>".repeat(11)}<p>Açıklama</p>`,
      { description: `Ev 2\nİlan No: 11\nİlan Fiyatı: 20.000 TL${"\nsatir".repeat(9)}` },
    ],
  ])("%s", async (_why, html, expected) => {
    expect(await parseListingSource(html, pageUrl, fakeCommands())).toMatchObject(expected);
  });

  it("fails with the importer's message for a page that is no listing, after its photos", async () => {
    const commands = fakeCommands();
    const html = '<h1>Anasayfa</h1><img src="/foto/a.jpg"><p>Hos geldiniz</p>';
    const error = await failureOf(parseListingSource(html, pageUrl, commands));
    expect(error).toBeInstanceOf(ImportFailure);
    expect((error as Error).message).toBe("Gecerli ilan verisi bulunamadi.");
    expect(commands.fetchImageDataUrl).toHaveBeenCalledTimes(1);
  });

  it("does not count a 1.250 TL amount without the price label", async () => {
    const html = "<h1>Ev</h1><p>İlan No: 3</p><p>Aidat 1.250 TL</p>";
    const error = await failureOf(parseListingSource(html, pageUrl, fakeCommands()));
    expect((error as Error).message).toBe("Gecerli ilan verisi bulunamadi.");
  });
});

describe("parseListingSource: JSON", () => {
  it.each([
    [
      "a BOM and blanks before the object",
      '\uFEFF  {"ilan_no":"J-1","baslik":"Villa 4+1","fiyat":5000000}',
    ],
    [
      "the first listing in an array",
      '[{"meta":1},{"id":"J-1","title":"Villa 4+1","price":"5.000.000"}]',
    ],
  ])("%s", async (_why, json) => {
    const listing = await parseListingSource(json, pageUrl, fakeCommands());
    expect([listing.listingNo, listing.title, listing.images]).toEqual(["J-1", "Villa 4+1", []]);
  });

  it.each([
    ["no listing-like object", '{"a":[1,2]}', "JSON icinde ilan kaydi bulunamadi."],
    [
      "no member for the listing number",
      '{"baslik":"Villa 4+1","fiyat":"5.000.000"}',
      "Gecerli ilan verisi bulunamadi.",
    ],
  ])("%s", async (_why, json, message) => {
    const error = await failureOf(parseListingSource(json, pageUrl, fakeCommands()));
    expect(error).toBeInstanceOf(ImportFailure);
    expect((error as Error).message).toBe(message);
  });

  it("fails with the JSON parser's message on a syntax error", async () => {
    const error = await failureOf(parseListingSource("{ilan", pageUrl, fakeCommands()));
    expect(error).toBeInstanceOf(ImportFailure);
    expect((error as Error).message).not.toBe("");
  });
});

describe("parseListingSource: XML", () => {
  const sitemapOf = (...locs: string[]) =>
    `<?xml version="1.0"?><urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">${locs
      .map((loc) => `<url><loc>${loc}</loc></url>`)
      .join("")}</urlset>`;

  it("reads the first ilan element's children", async () => {
    const xml =
      "  <ilan><baslik>Satılık arsa</baslik><fiyat>900.000 TL</fiyat><ilan_no>X-5</ilan_no><aciklama>Yola cephe</aciklama></ilan>";
    const listing = await parseListingSource(xml, pageUrl, fakeCommands());
    expect(listing).toMatchObject({
      title: "Satılık arsa",
      price: "900.000 TL",
      listingNo: "X-5",
      city: "X-5",
      description: "Yola cephe",
      images: [],
    });
  });

  it("follows the sitemap's first listing address and parses that page", async () => {
    const sitemapUrl = "https://doruvan-emlak.example/sitemap.xml";
    const commands = fakeCommands({ [pageUrl]: listingPageHtml });
    const text = sitemapOf("/hakkimizda", pageUrl);
    const listing = await parseListingSource(text, sitemapUrl, commands);
    expect(listing.listingNo).toBe("DRV-1042");
    expect(commands.fetchListingHtml).toHaveBeenCalledWith(pageUrl);
  });

  it("fails with the command's error text when the followed address cannot be fetched", async () => {
    const error = await failureOf(
      parseListingSource(sitemapOf(pageUrl), "https://doruvan-emlak.example/s.xml", fakeCommands()),
    );
    expect(error).toBe(`Ilan sayfasi hata dondu: 404 ${pageUrl}`);
  });

  it("stops following two sitemaps that name each other", async () => {
    const a = "https://doruvan-emlak.example/ilan-a.xml";
    const b = "https://doruvan-emlak.example/ilan-b.xml";
    const commands = fakeCommands({ [a]: sitemapOf(b), [b]: sitemapOf(a) });
    const error = await failureOf(parseListingSource(sitemapOf(a), b, commands));
    expect((error as Error).message).toBe("Gecerli ilan verisi bulunamadi.");
    expect(commands.fetchListingHtml).toHaveBeenCalledTimes(1);
  });

  it("reads its own listing element when its first listing address is itself", async () => {
    const text = `<?xml version="1.0"?><root><url><loc>${pageUrl}</loc></url><record><Title>Ev 3+1</Title><id>R-1</id><Price>3.000.000</Price></record></root>`;
    const listing = await parseListingSource(text, pageUrl, fakeCommands());
    expect([listing.listingNo, listing.price]).toEqual(["R-1", "3.000.000"]);
  });

  it("takes the sitemap's image addresses as photos when the page has none", async () => {
    const text = `<?xml version="1.0"?><urlset xmlns:image="http://www.google.com/schemas/sitemap-image/1.1"><url><loc>/hakkimizda</loc><image:image><image:loc>/foto/a.jpg</image:loc></image:image><image:image><image:loc>/foto/9.jpg</image:loc></image:image></url><p>İlan No: 4</p><p>İlan Fiyatı: 10.000 TL</p><h1>Ev</h1></urlset>`;
    const listing = await parseListingSource(text, pageUrl, fakeCommands());
    expect(listing.images).toEqual([
      "data:image/jpeg;base64,https://doruvan-emlak.example/foto/a.jpg",
    ]);
  });

  it("treats a text that is not well-formed XML as an HTML page", async () => {
    const text = "<rss><h1>Ev 2+1</h1><p>İlan No: 6</p><p>İlan Fiyatı: 10.000 TL &nbsp;</p>";
    const listing = await parseListingSource(text, pageUrl, fakeCommands());
    expect([listing.title, listing.listingNo]).toEqual(["Ev 2+1", "6"]);
  });
});
