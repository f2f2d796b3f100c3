import type { PropertyRecord } from "./property-record";
import { escapeHtml } from "../lib/escape-html";

const placeholderColor = "#dcc7b2";
const fontFamily = "Segoe UI, Arial, sans-serif";
const textColor = "#183153";

/** The text with every lone surrogate replaced by U+FFFD. */
function wellFormed(text: string): string {
  return text.replace(
    /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/g,
    "\uFFFD",
  );
}

/**
 * The picture shown for a record without photos: an SVG card with the title, 1200 × 800 units, as a
 * data URL. The title is neither wrapped nor shortened; a long one is cut off at the right edge.
 */
export function placeholderImage(title: string, color: string): string {
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1200 800">` +
    `<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">` +
    `<stop offset="0%" stop-color="#f5ede3"/><stop offset="100%" stop-color="${color}"/>` +
    `</linearGradient></defs>` +
    `<rect x="0" y="0" width="1200" height="800" rx="40" fill="url(#g)"/>` +
    `<rect x="90" y="110" width="1020" height="580" rx="28" fill="#ffffff" opacity="0.18"/>` +
    `<text x="100" y="170" font-size="42" font-family="${fontFamily}" fill="${textColor}">Vitrova</text>` +
    `<text x="100" y="245" font-size="88" font-weight="700" font-family="${fontFamily}" fill="${textColor}">${escapeHtml(title)}</text>` +
    `<text x="100" y="318" font-size="32" font-family="${fontFamily}" fill="${textColor}">Galeri onizleme gorseli</text>` +
    `</svg>`;
  // A stored title may carry a lone surrogate, on which encodeURIComponent throws and the list with it.
  return `data:image/svg+xml;charset=UTF-8,${encodeURIComponent(wellFormed(svg))}`;
}

/**
 * The record's photos in order or, when it has none, a new one-element list with its placeholder
 * picture (made on every call, never stored in the record). Never empty.
 */
export function imagesOrPlaceholder(record: Pick<PropertyRecord, "images" | "title">): string[] {
  return record.images.length > 0
    ? record.images
    : [placeholderImage(record.title, placeholderColor)];
}
