/** Elements whose content is read as text up to their own end tag. */
const textElement =
  /<(\/?)(textarea|title|style|xmp|iframe|noembed|noframes|script)[\t\n\f\r />]/gi;

/**
 * True when the text, read from its start, surely ends outside a comment and outside any element
 * whose content is text: after its last comment opening comes a "-->", after the last start tag of
 * each such element its end tag (for scripts also after the last "-->", which ends their escapes),
 * and nothing in it starts a CDATA section or plain text.
 */
function endsOutsideText(text: string): boolean {
  if (/<!\[CDATA\[|<plaintext/i.test(text)) return false;
  const lastComment = text.lastIndexOf("<!--");
  const lastCommentEnd = text.lastIndexOf("-->");
  if (lastComment >= 0 && lastCommentEnd < lastComment + 2) return false;
  // Per element name, where its last start tag and its last end tag begin.
  const lastStart = new Map<string, number>();
  const lastEnd = new Map<string, number>();
  for (const found of text.matchAll(textElement)) {
    const name = (found[2] ?? "").toLowerCase();
    (found[1] ? lastEnd : lastStart).set(name, found.index);
  }
  return [...lastStart].every(([name, start]) => {
    const end = lastEnd.get(name) ?? -1;
    return end > start && (name !== "script" || end > lastCommentEnd);
  });
}

/**
 * The text without a tag that opens after its last ">" and so never ends. The HTML parser drops such
 * a tag at the end of its input, as if the text ended where the tag opens; it is cut off only where
 * that surely holds (the tag stands outside any comment or element whose content is text). Writing a
 * tag of megabytes into a document cost WebKit seconds.
 */
export function withoutUnendedTag(text: string): string {
  const lastEnd = text.lastIndexOf(">");
  const opening = text.indexOf("<", lastEnd + 1);
  if (opening < 0) return text;
  if (!/^<\/?[A-Za-z]/.test(text.slice(opening, opening + 3))) return text;
  return endsOutsideText(text.slice(0, opening)) ? text.slice(0, opening) : text;
}
