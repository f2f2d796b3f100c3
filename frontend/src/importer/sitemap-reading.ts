import { elementsNamed, ElementTexts } from "./xml-document";

/** A page of a sitemap: its address as written and the title of its first image (or empty). */
export interface SitemapEntry {
  loc: string;
  imageTitle: string;
}

function locElementsUnder(doc: Document, parentName: string): Element[] {
  return elementsNamed(doc, "loc").filter((loc) => loc.parentElement?.localName === parentName);
}

function locsUnder(doc: Document, parentName: string): string[] {
  const texts = new ElementTexts(doc);
  return locElementsUnder(doc, parentName)
    .map((loc) => texts.trimmed(loc))
    .filter((text) => text !== "");
}

/** Page addresses of a sitemap url set (loc under url), in order; a sitemap index gives none. */
export function readSitemapLocs(doc: Document): string[] {
  return locsUnder(doc, "url");
}

/**
 * The first of the page addresses of a sitemap url set (as readSitemapLocs gives them) that holds one
 * of the words (case-insensitive; no word the beginning of another), or undefined.
 */
export function firstSitemapLocHolding(
  doc: Document,
  words: readonly string[],
): string | undefined {
  const texts = new ElementTexts(doc);
  const loc = texts.firstHoldingWord(locElementsUnder(doc, "url"), words);
  return loc ? texts.trimmed(loc) : undefined;
}

/** Image addresses of a sitemap (loc under image), in order. */
export function readSitemapImageLocs(doc: Document): string[] {
  return locsUnder(doc, "image");
}

/**
 * For every url element, the text of the first title element below it (document order) whose parent
 * is an image element; an image title is never a url's own child. One walk up from each such title,
 * stopping where an earlier walk passed: searching below every url took quadratic time on nested urls.
 */
function firstImageTitles(doc: Document, texts: ElementTexts): Map<Element, string> {
  const titles = new Map<Element, string>();
  const passed = new Set<Element>();
  for (const title of elementsNamed(doc, "title")) {
    const image = title.parentElement;
    if (image?.localName !== "image") continue;
    for (let around: Element | null = image; around; around = around.parentElement) {
      if (passed.has(around)) break;
      passed.add(around);
      if (around.localName === "url") titles.set(around, texts.trimmed(title));
    }
  }
  return titles;
}

/** One entry per url element with a non-empty loc, in document order. */
export function readSitemapEntries(doc: Document): SitemapEntry[] {
  const texts = new ElementTexts(doc);
  const imageTitles = firstImageTitles(doc, texts);
  return elementsNamed(doc, "url")
    .map((url) => {
      const loc = Array.from(url.children).find((child) => child.localName === "loc");
      return { loc: loc ? texts.trimmed(loc) : "", imageTitle: imageTitles.get(url) ?? "" };
    })
    .filter((entry) => entry.loc !== "");
}
