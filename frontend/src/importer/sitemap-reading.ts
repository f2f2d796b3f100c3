import { elementsNamed, trimmedText } from "./xml-document";

/** A page of a sitemap: its address as written and the title of its first image (or empty). */
export interface SitemapEntry {
  loc: string;
  imageTitle: string;
}

function locsUnder(doc: Document, parentName: string): string[] {
  return elementsNamed(doc, "loc")
    .filter((loc) => loc.parentElement?.localName === parentName)
    .map(trimmedText)
    .filter((text) => text !== "");
}

/** Page addresses of a sitemap url set (loc under url), in order; a sitemap index gives none. */
export function readSitemapLocs(doc: Document): string[] {
  return locsUnder(doc, "url");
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
function firstImageTitles(doc: Document): Map<Element, string> {
  const titles = new Map<Element, string>();
  const passed = new Set<Element>();
  for (const title of elementsNamed(doc, "title")) {
    const image = title.parentElement;
    if (image?.localName !== "image") continue;
    for (let around: Element | null = image; around; around = around.parentElement) {
      if (passed.has(around)) break;
      passed.add(around);
      if (around.localName === "url") titles.set(around, trimmedText(title));
    }
  }
  return titles;
}

/** One entry per url element with a non-empty loc, in document order. */
export function readSitemapEntries(doc: Document): SitemapEntry[] {
  const imageTitles = firstImageTitles(doc);
  return elementsNamed(doc, "url")
    .map((url) => {
      const loc = Array.from(url.children).find((child) => child.localName === "loc");
      return { loc: loc ? trimmedText(loc) : "", imageTitle: imageTitles.get(url) ?? "" };
    })
    .filter((entry) => entry.loc !== "");
}
