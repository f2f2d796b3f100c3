/**
 * Decodes character references the way a textarea's content is decoded: named, decimal and hex
 * references become characters, CR LF and lone CR become LF, tags stay as written.
 */
export function decodeHtmlEntities(text: string): string {
  if (!/[&\r]/.test(text)) return text;
  // An end tag of the textarea would close it early: its "<" goes in as a reference and comes back as
  // written. A reference never spans a "<", so the rest decodes as it would between such end tags.
  const inert = text.replace(/<(?=\/textarea)/gi, "&lt;");
  // The parser drops one line feed right after the start tag: give it ours, so the text's own stays.
  const doc = new DOMParser().parseFromString(`<textarea>\n${inert}`, "text/html");
  return doc.querySelector("textarea")?.textContent ?? text;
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

/** The page text of an HTML text: plain lines separated by line feeds, references decoded last. */
export function htmlToText(html: string): string {
  const withoutCode = withoutElements(withoutElements(html, "script"), "style");
  const text = withoutTags(withoutCode.replace(/<(br|\/p|\/div|\/li|\/tr|\/h\d)>/gi, "\n"))
    .replace(/\u00A0/g, " ")
    .replace(/[ \t]+/g, " ")
    .replace(/\n\s+/g, "\n")
    .replace(/\n{2,}/g, "\n")
    .trim();
  return decodeHtmlEntities(text);
}
