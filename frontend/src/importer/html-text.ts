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

/**
 * Every piece from "<name" to the next "</name>" (ASCII letters in any case) made one space. Once an
 * opening has no closing after it, no later opening has one either: the scan stops there rather than
 * searching to the end again from every later opening.
 */
function withoutElements(html: string, name: string): string {
  const opening = new RegExp(`<${name}`, "gi");
  const closing = new RegExp(`</${name}>`, "gi");
  const kept: string[] = [];
  let from = 0;
  for (;;) {
    opening.lastIndex = from;
    const start = opening.exec(html);
    if (!start) break;
    closing.lastIndex = start.index + start[0].length;
    if (!closing.exec(html)) break;
    kept.push(html.slice(from, start.index), " ");
    from = closing.lastIndex;
  }
  kept.push(html.slice(from));
  return kept.join("");
}

/**
 * Every tag, a "<" up to the next ">" with at least one character between, made one space. After the
 * last ">" no "<" starts a tag: the scan stops there rather than searching to the end from each "<".
 */
function withoutTags(text: string): string {
  const kept: string[] = [];
  let from = 0;
  let start = text.indexOf("<");
  while (start >= 0) {
    const end = text.indexOf(">", start + 1);
    if (end < 0) break;
    if (end > start + 1) {
      kept.push(text.slice(from, start), " ");
      from = end + 1;
    }
    start = text.indexOf("<", Math.max(from, start + 1));
  }
  kept.push(text.slice(from));
  return kept.join("");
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
