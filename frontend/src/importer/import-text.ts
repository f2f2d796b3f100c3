/** The text without one leading U+FEFF, then trimmed. */
export function stripBom(text: string): string {
  return text.replace(/^\uFEFF/, "").trim();
}

/** Every run of white space made one space, then trimmed. */
export function collapse(text: string): string {
  return text.replace(/\s+/g, " ").trim();
}

/** A pattern matching the text literally. */
export function escapePattern(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\/-]/g, "\\$&");
}

/** Whether the text contains the name, case-insensitively (dotted İ and dotless ı match only themselves). */
export function containsName(text: string, name: string): boolean {
  return name !== "" && new RegExp(escapePattern(name), "i").test(text);
}

/** The number of ASCII digits in the text. */
export function digitCount(text: string): number {
  return text.replace(/\D/g, "").length;
}
