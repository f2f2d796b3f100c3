import { collapse, digitCount, escapePattern } from "./import-text";

/**
 * The rest of the line after the first of the labels (in list order) found in the text, after optional
 * blanks and colon, trimmed; a label ending its line takes the next line. Case-insensitive; empty when
 * no label is found.
 */
export function findLabeledValue(text: string, labels: readonly string[]): string {
  for (const label of labels) {
    const match = new RegExp(`${escapePattern(label)}\\s*:?\\s*([^\\n]+)`, "i").exec(text);
    if (match) return (match[1] ?? "").trim();
  }
  return "";
}

const noise =
  /gore sirala|göre sırala|mahalle\s*\/\s*semt|iletişim|iletisim|detayli ara|detaylı ara|kategori seçimi|kategori secimi/i;

/** Whether the value is empty or a piece of the site's page furniture (sorting, search, contact). */
export function isNoiseValue(value: string): boolean {
  return value === "" || noise.test(value);
}

/** Empty for noise, else the value trimmed. */
export function cleanLabeledValue(value: string): string {
  return isNoiseValue(value) ? "" : value.trim();
}

/** cleanLabeledValue of findLabeledValue: the labelled value of a page. */
export function labeledValue(pageText: string, labels: readonly string[]): string {
  return cleanLabeledValue(findLabeledValue(pageText, labels));
}

/** For the first pattern that matches: its non-empty first group, else the whole match, trimmed. */
export function firstMatch(text: string, patterns: readonly RegExp[]): string {
  for (const pattern of patterns) {
    const match = new RegExp(pattern.source, pattern.flags.replace("g", "")).exec(text);
    if (!match) continue;
    const group = match[1];
    if (group) return group.trim();
    if (match[0] !== "") return match[0].trim();
  }
  return "";
}

/** The first amount in TL (or ₺) of the page text holding at least 5 digits, collapsed; else empty. */
export function findPrice(pageText: string): string {
  for (const match of pageText.matchAll(/\b\d[\d.\s,]*\s*(?:TL|\u20BA)\b/gi)) {
    const amount = collapse(match[0]);
    if (digitCount(amount) >= 5) return amount;
  }
  return "";
}
