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

/** One entry per url element with a non-empty loc, in document order. */
export function readSitemapEntries(doc: Document): SitemapEntry[] {
  return elementsNamed(doc, "url")
    .map((url) => {
      const loc = Array.from(url.children).find((child) => child.localName === "loc");
      // The title must sit below a child element (image:image/image:title), never be a child itself.
      const title = elementsNamed(url, "title").find(
        (element) => element.parentElement !== url && element.parentElement?.localName === "image",
      );
      return { loc: loc ? trimmedText(loc) : "", imageTitle: title ? trimmedText(title) : "" };
    })
    .filter((entry) => entry.loc !== "");
}
