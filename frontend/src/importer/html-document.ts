import { nextTask } from "../lib/next-task";
import { withoutUnendedTag } from "./unended-tag";

/** Texts longer than this are handed to the HTML parser in pieces of about this many characters. */
const defaultPieceLength = 128 * 1024;

/**
 * Where a piece that should end near `from` ends: before the first "<" within a few thousand
 * characters, else at `from` but never between a CR and its LF or inside a surrogate pair. The parser
 * takes its input at any point, as from the network; these cuts only keep clear of its edge cases.
 */
function pieceEnd(text: string, from: number): number {
  if (from >= text.length) return text.length;
  const tag = text.indexOf("<", from);
  if (tag >= 0 && tag - from < 4096) return tag;
  const before = text.charCodeAt(from - 1);
  const splitsPair = before >= 0xd800 && before <= 0xdbff;
  return splitsPair || before === 13 ? from + 1 : from;
}

/**
 * The text parsed as an inert HTML document, as DOMParser parses it, written into a document without
 * a window in pieces, one task each: a 5 MB page held the thread for most of a second in one
 * DOMParser call. Such a document runs no script and loads nothing, like DOMParser's. A short text is
 * written too: WebKit's DOMParser reads simple markup by a shortcut that leaves a page without a
 * doctype out of quirks mode, where class names match in any case, so that the same page's
 * description was found or not by its size and by markup elsewhere on it.
 */
export async function parseHtmlDocument(
  page: string,
  pieceLength = defaultPieceLength,
): Promise<Document> {
  const text = withoutUnendedTag(page);
  const doc = document.implementation.createHTMLDocument("");
  doc.open();
  for (let start = 0; start < text.length;) {
    const end = pieceEnd(text, start + pieceLength);
    doc.write(text.slice(start, end));
    start = end;
    await nextTask();
  }
  doc.close();
  return doc;
}
