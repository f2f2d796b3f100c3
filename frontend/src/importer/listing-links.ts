import { turkishLowerCase } from "../lib/turkish-lower-case";
import { parseJsonText } from "./import-failure";
import { stripBom } from "./import-text";
import { isAcceptableTitle } from "./listing-validity";
import { parseAbsoluteUrl, pathSegments, resolveUrl } from "./listing-urls";
import { readSitemapEntries, readSitemapLocs } from "./sitemap-reading";
import { elementsNamed, ElementTexts, parseXmlDocument } from "./xml-document";

const categoryWords = new Set([
  "satilik",
  "kiralik",
  "konut",
  "arsa",
  "villa",
  "isyeri",
  "dukkan",
  "dükkan",
  "emlak",
  "ilan",
  "ilanlar",
  "portfoy",
  "portföy",
  "arama",
  "detayli-arama",
  "detaylı-arama",
  "search",
  "kategori",
  "kategoriler",
  "projeler",
  "haberler",
  "blog",
]);

/**
 * Whether the absolute address looks like one listing's detail page: 3+ path segments, none "i" or
 * "e", a last segment that is no category, search or data file, a listing word in the path, and either
 * a run of 3+ digits or a last segment of 12+ characters holding a hyphen.
 */
export function isListingDetailUrl(address: string): boolean {
  const url = parseAbsoluteUrl(address);
  if (!url) return false;
  const path = turkishLowerCase(url.pathname);
  const segments = pathSegments(path);
  const last = segments.at(-1) ?? "";
  if (segments.some((segment) => segment === "i" || segment === "e")) return false;
  if (segments.length < 3 || categoryWords.has(last)) return false;
  if (/\.(xml|json|ashx)$/i.test(last)) return false;
  if (/(?:arama|search|filter|kategori|projeler)(?:$|[-_/])/.test(last)) return false;
  if (!/(satilik|kiralik|konut|arsa|villa|isyeri|dukkan|dükkan|daire)/.test(path)) return false;
  return /\d{3,}/.test(path) || (last.length >= 12 && last.includes("-"));
}

function xmlLinks(stripped: string, address: string): string[] {
  const doc = parseXmlDocument(stripped);
  if (!doc) return [];
  const entries = readSitemapEntries(doc);
  const found = entries.some((entry) => entry.imageTitle !== "")
    ? entries
        .filter((entry) => entry.imageTitle !== "" && isAcceptableTitle(entry.imageTitle))
        .map((entry) => resolveUrl(entry.loc, address))
    : readSitemapLocs(doc).map((loc) => resolveUrl(loc, address));
  const texts = new ElementTexts(doc);
  for (const link of elementsNamed(doc, "link")) {
    const text = texts.trimmed(link);
    if (text !== "") found.push(resolveUrl(text, address));
  }
  return found;
}

function jsonLinks(value: unknown, found: string[]): string[] {
  if (typeof value === "string") {
    if (/^https?:\/\//i.test(value)) found.push(value);
  } else if (Array.isArray(value)) {
    for (const element of value) jsonLinks(element, found);
  } else if (typeof value === "object" && value !== null) {
    for (const member of Object.values(value)) jsonLinks(member, found);
  }
  return found;
}

function htmlLinks(text: string, address: string): string[] {
  const doc = new DOMParser().parseFromString(text, "text/html");
  return Array.from(doc.querySelectorAll("a[href]"))
    .map((anchor) => anchor.getAttribute("href") ?? "")
    .filter((href) => href !== "")
    .map((href) => resolveUrl(href, address));
}

const listingWord = /ilan|satilik|kiralik|konut|daire|arsa|dukkan|dükkan|villa|isyeri/i;
const imageNamedNine = /\/9\.(jpe?g|png|webp)(?:\?|$)/i;

/**
 * The listing detail addresses a fetched sitemap, feed, JSON document or HTML page names, in order of
 * first appearance, resolved against the address it came from (JSON texts are taken as written).
 * Throws an ImportFailure only for a text that begins like JSON and is not valid JSON.
 */
export function discoverListingLinks(text: string, address: string): string[] {
  const stripped = stripBom(text);
  let found: string[];
  if (/^<(\?xml|urlset|rss)/.test(stripped)) found = xmlLinks(stripped, address);
  else if (stripped.startsWith("{") || stripped.startsWith("["))
    found = jsonLinks(parseJsonText(stripped), []);
  else found = htmlLinks(text, address);
  return [...new Set(found)].filter(
    (link) => listingWord.test(link) && isListingDetailUrl(link) && !imageNamedNine.test(link),
  );
}
