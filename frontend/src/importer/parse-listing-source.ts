import { guessStatus } from "../records/status-rules";
import { detectCityDistrict } from "./city-district";
import { parseHtmlDocument } from "./html-document";
import { htmlToTextInSteps } from "./html-text";
import { ImportFailure } from "./import-failure";
import { collapse, stripBom } from "./import-text";
import { parseJsonInSteps } from "./json-in-steps";
import type { ParsedListing } from "./import-types";
import { findListingObject, mapObjectToListing, type NamedMembers } from "./json-listing";
import { cleanLabeledValue, firstMatch, findPrice, LabeledValues } from "./labeled-values";
import { shellListingCommands, type ListingCommands } from "./listing-commands";
import { findDescription } from "./listing-description";
import { nextTask } from "../lib/next-task";
import { isListingImageUrl, resolveUrl } from "./listing-urls";
import { isValidListing } from "./listing-validity";
import { firstSitemapLocHolding, readSitemapImageLocs } from "./sitemap-reading";
import { titleAreaPattern, titleFloorPattern, titleRoomsPattern } from "./title-patterns";
import { parseXmlDocument, trimmedText } from "./xml-document";

export const noJsonListingMessage = "JSON icinde ilan kaydi bulunamadi.";
export const invalidListingMessage = "Gecerli ilan verisi bulunamadi.";

/** How many sitemap addresses one call follows in a row before it reads the text in hand instead. */
const maxSitemapHops = 5;

/** The labels of a listing page's fields, each field's in the order they are tried. */
const pageLabels = {
  price: ["İlan Fiyatı", "Ilan Fiyati"],
  status: ["Durum", "İlan Durumu", "Ilan Durumu", "Kategori"],
  listingNo: ["İlan No", "Ilan No"],
  propertyAuthorizationNo: [
    "Taşınmaz Yetki Belge No",
    "Tasinmaz Yetki Belge No",
    "Taşınmaz Yetki Numara",
    "Tasinmaz Yetki Numara",
    "Yetki Belge No",
  ],
  eidsNo: ["EIDS No", "Eids No"],
  city: ["Şehir", "Sehir"],
  district: ["İlçe", "Ilce"],
  squareMeters: ["Brüt Alan", "Brut Alan", "Net Alan", "Metrekare"],
  rooms: ["Oda Sayısı", "Oda Sayisi", "Oda"],
  bathrooms: ["Banyo Sayısı", "Banyo Sayisi", "Banyo"],
  floor: ["Bulunduğu Kat", "Bulundugu Kat", "Kat"],
  siteName: ["Site Adı", "Site Adi"],
  deedStatus: ["Tapu Durumu"],
  description: ["Açıklama", "Aciklama", "İlan Açıklaması", "Ilan Aciklamasi"],
} as const satisfies Record<string, readonly string[]>;

/** The text's first `count` lines joined by line feeds, found without splitting the whole text. */
function firstLines(text: string, count: number): string {
  let end = -1;
  for (let line = 0; line < count; line += 1) {
    end = text.indexOf("\n", end + 1);
    if (end < 0) return text;
  }
  return text.slice(0, end);
}

/** A sitemap address holding one of these words (in any case) is followed as a listing's page. */
const listingWords = ["ilan", "emlak", "satilik", "kiralik", "konut", "isyeri"];

const listingElementNames = new Set(["ilan", "property", "estate", "item", "row", "record"]);

function validOrFail(listing: ParsedListing): ParsedListing {
  if (!isValidListing(listing)) throw new ImportFailure(invalidListingMessage);
  return listing;
}

async function fromJson(stripped: string): Promise<ParsedListing> {
  const value = await parseJsonInSteps(stripped);
  // Parsing a large document takes a while: the search for the listing starts in a later task.
  await nextTask();
  const object = findListingObject(value);
  if (!object) throw new ImportFailure(noJsonListingMessage);
  // Finding the object and reading its members each go through all of its names.
  await nextTask();
  return validOrFail(mapObjectToListing(object));
}

/** The first listing-like element's children as members: name as written, text trimmed, last wins. */
function listingElementMembers(doc: Document): NamedMembers | null {
  const element = Array.from(doc.getElementsByTagName("*")).find((candidate) =>
    listingElementNames.has(candidate.localName),
  );
  if (!element) return null;
  // No prototype, so a child named like an Object member is an ordinary member.
  const members: NamedMembers = Object.create(null) as NamedMembers;
  for (const child of Array.from(element.children)) members[child.nodeName] = trimmedText(child);
  return members;
}

function titleOf(doc: Document): string {
  const ogTitle = doc.querySelector('meta[property="og:title"]')?.getAttribute("content")?.trim();
  if (ogTitle) return ogTitle;
  const heading = doc.querySelector("h1")?.textContent?.trim();
  if (heading) return heading;
  return collapse(doc.title);
}

function uniqueImageAddresses(candidates: Array<{ url: string; hint: string }>): string[] {
  const kept = new Set<string>();
  for (const { url, hint } of candidates) if (isListingImageUrl(url, hint)) kept.add(url);
  return [...kept];
}

function photoAddresses(doc: Document, xml: XMLDocument | null, address: string): string[] {
  const fromPage = uniqueImageAddresses(
    Array.from(doc.querySelectorAll("img")).map((img) => {
      const source = ["data-src", "data-original", "data-lazy", "src"]
        .map((name) => img.getAttribute(name) ?? "")
        .find((value) => value !== "");
      const hint = ["alt", "title", "class"].map((name) => img.getAttribute(name) ?? "").join(" ");
      return { url: resolveUrl(source ?? "", address), hint };
    }),
  );
  if (fromPage.length > 0 || !xml) return fromPage;
  return uniqueImageAddresses(
    readSitemapImageLocs(xml).map((loc) => ({ url: resolveUrl(loc, address), hint: "" })),
  );
}

async function fetchPhotos(addresses: string[], commands: ListingCommands): Promise<string[]> {
  const photos: string[] = [];
  for (const address of addresses) {
    try {
      photos.push(await commands.fetchImageDataUrl(address));
    } catch {
      // A photo that cannot be fetched is left out; the listing stands without it.
    }
  }
  return photos;
}

async function fromHtml(
  text: string,
  address: string,
  xml: XMLDocument | null,
  commands: ListingCommands,
): Promise<ParsedListing> {
  // A large page takes a while to read: the steps below leave the page's thread between them.
  const doc = await parseHtmlDocument(text);
  const pageText = await htmlToTextInSteps(text);
  await nextTask();
  const values = new LabeledValues(pageText, Object.values(pageLabels).flat());
  const label = (field: keyof typeof pageLabels) =>
    cleanLabeledValue(values.value(pageLabels[field]));
  const title = titleOf(doc);
  // Each of these reads the whole page text, which takes WebKit tens of milliseconds on 5 MB.
  await nextTask();
  const place = detectCityDistrict(pageText, title);
  await nextTask();
  const description = findDescription(doc, pageText, title);
  await nextTask();
  const price = label("price") || findPrice(pageText);
  await nextTask();
  const status = guessStatus(label("status"), title, description, pageText);
  const images = await fetchPhotos(photoAddresses(doc, xml, address), commands);
  return validOrFail({
    title,
    price,
    status,
    listingNo: label("listingNo"),
    propertyAuthorizationNo: label("propertyAuthorizationNo"),
    eidsNo: label("eidsNo"),
    city: place.city || label("city"),
    district: place.district || label("district"),
    squareMeters:
      firstMatch(title, [titleAreaPattern]) || label("squareMeters").replace(/[^\d,.]/g, ""),
    rooms: firstMatch(title, [titleRoomsPattern]) || label("rooms"),
    bathrooms: label("bathrooms"),
    floor: firstMatch(title, [titleFloorPattern]) || label("floor"),
    siteName: label("siteName"),
    deedStatus: label("deedStatus"),
    description: description || label("description") || firstLines(pageText, 12),
    images,
  });
}

async function parseWithin(
  text: string,
  address: string,
  commands: ListingCommands,
  followed: readonly string[],
): Promise<ParsedListing> {
  const stripped = stripBom(text);
  if (stripped.startsWith("{") || stripped.startsWith("[")) return fromJson(stripped);
  const countsAsXml = /^<(\?xml|urlset|rss|ilan)/.test(stripped);
  const xml = countsAsXml ? parseXmlDocument(stripped) : null;
  if (xml) {
    const next = firstSitemapLocHolding(xml, listingWords);
    // Sitemaps may name each other: an address already followed in this chain, or a chain grown too
    // long, is not followed again; the text in hand is read instead.
    const mayFollow =
      next !== undefined &&
      next !== address &&
      !followed.includes(next) &&
      followed.length <= maxSitemapHops;
    if (mayFollow) {
      const nextText = await commands.fetchListingHtml(next);
      return parseWithin(nextText, next, commands, [...followed, address]);
    }
    const members = listingElementMembers(xml);
    if (members) return validOrFail(mapObjectToListing(members));
  }
  return fromHtml(text, address, countsAsXml ? xml : null, commands);
}

/**
 * Parses one fetched text (JSON, XML sitemap/feed/export, or an HTML listing page) fetched from the
 * address into a valid listing, fetching the page's photographs one by one and following a sitemap's
 * first listing address. Rejects with an ImportFailure (the importer's messages or the JSON parser's)
 * or, when a followed address cannot be fetched, with that command's error text.
 */
export function parseListingSource(
  text: string,
  address: string,
  commands: ListingCommands = shellListingCommands,
): Promise<ParsedListing> {
  return parseWithin(text, address, commands, []);
}
