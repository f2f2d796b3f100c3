import { DecodingMode, decodeHTML } from "entities";

import { nextTask } from "../lib/next-task";

/**
 * Decodes character references the way a textarea's content is decoded: named (the legacy ones also
 * without their semicolon), decimal and hex references become characters, CR LF and lone CR become
 * LF, a NUL becomes U+FFFD, tags stay as written. Done without a document: handing a whole page to the
 * HTML parser as a textarea's content took half a second on 5 MB.
 */
export function decodeHtmlEntities(text: string): string {
  if (!/[&\r]/.test(text)) return text;
  const lines = text.replace(/\r\n?/g, "\n");
  // A NUL never belongs to a reference, so it can be replaced before or after decoding alike.
  return decodeHTML(lines, DecodingMode.Legacy).replace(/\0/g, "\uFFFD");
}

/** The index just after the last match of the global pattern in the text, 0 when there is none. */
function endOfLast(text: string, pattern: RegExp): number {
  let end = 0;
  for (let found = pattern.exec(text); found; found = pattern.exec(text)) end = pattern.lastIndex;
  return end;
}

/**
 * The pattern's matches in the text made one space, searched for only up to `end`, past which none
 * can end (the last ">" or end tag). From every opening with nothing after it to close it, the search
 * ran to the end of the text again: quadratic time on a page full of them.
 */
function replaceUpTo(text: string, end: number, pattern: RegExp): string {
  return text.slice(0, end).replace(pattern, " ") + text.slice(end);
}

/** Every piece from "<name" to the next "</name>" (ASCII letters in any case) made one space. */
function withoutElements(html: string, name: string): string {
  const end = endOfLast(html, new RegExp(`</${name}>`, "gi"));
  return replaceUpTo(html, end, new RegExp(`<${name}[\\s\\S]*?<\\/${name}>`, "gi"));
}

/** Every tag, a "<" up to the next ">" with at least one character between, made one space. */
function withoutTags(text: string): string {
  return replaceUpTo(text, text.lastIndexOf(">") + 1, /<[^>]+>/g);
}

/** The steps from an HTML text to its page text, each on the result of the one before. */
const pageTextSteps: ReadonlyArray<(text: string) => string> = [
  (html) => withoutElements(html, "script"),
  (html) => withoutElements(html, "style"),
  (html) => html.replace(/<(br|\/p|\/div|\/li|\/tr|\/h\d)>/gi, "\n"),
  withoutTags,
  (text) => text.replace(/\u00A0/g, " ").replace(/[ \t]+/g, " "),
  (text) =>
    text
      .replace(/\n\s+/g, "\n")
      .replace(/\n{2,}/g, "\n")
      .trim(),
  decodeHtmlEntities,
];

/** The page text of an HTML text: plain lines separated by line feeds, references decoded last. */
export function htmlToText(html: string): string {
  return pageTextSteps.reduce((text, step) => step(text), html);
}

/** htmlToText in steps that each leave the page's thread before the next: one takes ~0.1 s on 5 MB. */
export async function htmlToTextInSteps(html: string): Promise<string> {
  let text = html;
  for (const step of pageTextSteps) {
    await nextTask();
    text = step(text);
  }
  return text;
}
