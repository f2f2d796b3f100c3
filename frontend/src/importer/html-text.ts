const textareaEnd = /<\/textarea/gi;

function decodePiece(piece: string): string {
  // The parser drops one line feed right after the start tag: give it ours, so the piece's own stays.
  const doc = new DOMParser().parseFromString(`<textarea>\n${piece}`, "text/html");
  return doc.querySelector("textarea")?.textContent ?? piece;
}

/**
 * Decodes character references the way a textarea's content is decoded: named, decimal and hex
 * references become characters, CR LF and lone CR become LF, tags stay as written.
 */
export function decodeHtmlEntities(text: string): string {
  if (!/[&\r]/.test(text)) return text;
  // An end tag of the textarea would close it early; a reference never spans a "<", so the text is
  // decoded piece by piece around those end tags, which stay as written.
  const separators = text.match(textareaEnd) ?? [];
  return text
    .split(textareaEnd)
    .map((piece, index) => decodePiece(piece) + (separators[index] ?? ""))
    .join("");
}

/** The page text of an HTML text: plain lines separated by line feeds, references decoded last. */
export function htmlToText(html: string): string {
  const text = html
    .replace(/<script[\s\S]*?<\/script>/gi, " ")
    .replace(/<style[\s\S]*?<\/style>/gi, " ")
    .replace(/<(br|\/p|\/div|\/li|\/tr|\/h\d)>/gi, "\n")
    .replace(/<[^>]+>/g, " ")
    .replace(/\u00A0/g, " ")
    .replace(/[ \t]+/g, " ")
    .replace(/\n\s+/g, "\n")
    .replace(/\n{2,}/g, "\n")
    .trim();
  return decodeHtmlEntities(text);
}
