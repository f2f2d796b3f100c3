/**
 * Makes any text safe inside HTML or XML content and attribute values. "&" goes first so that the
 * entities written by the later replacements are not escaped twice.
 */
export function escapeHtml(text: string): string {
  return text
    .replaceAll("&", "&amp;")
    .replaceAll("<", "&lt;")
    .replaceAll(">", "&gt;")
    .replaceAll('"', "&quot;")
    .replaceAll("'", "&#39;");
}
