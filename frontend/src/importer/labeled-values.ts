import { collapse, digitCount, escapePattern } from "./import-text";

/** The index after the last character of the text that is no line feed (0 when there is none). */
function endOfNonLineFeeds(text: string): number {
  let end = text.length;
  while (end > 0 && text.charCodeAt(end - 1) === 10) end -= 1;
  return end;
}

/**
 * Where the label pattern's tail `\s*:?\s*([^\n]+)` is matched from a label's end: the group trimmed,
 * or null when the tail does not match there. Read greedily it fails only where nothing but blanks
 * (and at most one colon) is left; there what the pattern's backtracking ends with is worked out
 * instead of searched for, which took quadratic time on a long run of line feeds.
 */
class LabelTail {
  private readonly blanks = /\s*/y;
  private readonly blankEnd: number;
  private readonly lineFeedEnd: number;

  constructor(private readonly text: string) {
    this.blankEnd = text.trimEnd().length;
    this.lineFeedEnd = endOfNonLineFeeds(text);
  }

  valueAt(from: number): string | null {
    // Only blanks left: the group is the last of them that is no line feed, which trims to empty.
    if (from >= this.blankEnd) return from < this.lineFeedEnd ? "" : null;
    const at = this.skipBlanks(from);
    if (this.text[at] !== ":") return this.restOfLine(at);
    const value = this.skipBlanks(at + 1);
    if (value < this.text.length) return this.restOfLine(value);
    // Only blanks after the colon: one that is no line feed is the group, else the colon itself is.
    return at + 1 < this.lineFeedEnd ? "" : ":";
  }

  private skipBlanks(from: number): number {
    this.blanks.lastIndex = from;
    this.blanks.exec(this.text);
    return this.blanks.lastIndex;
  }

  private restOfLine(from: number): string {
    const end = this.text.indexOf("\n", from);
    return this.text.slice(from, end < 0 ? this.text.length : end).trim();
  }
}

/**
 * Where each of the labels first occurs in the text, case-insensitively (-1 for none): one search of
 * all labels at once through the text, dropping each label from the search once found, instead of one
 * search of the whole text for every label.
 */
function firstOccurrences(text: string, labels: readonly string[]): Map<string, number> {
  const found = new Map<string, number>();
  let left = [...new Set(labels)].filter((label) => {
    found.set(label, label === "" ? 0 : -1);
    return label !== "";
  });
  let from = 0;
  while (left.length > 0) {
    const any = new RegExp(left.map(escapePattern).join("|"), "gi");
    any.lastIndex = from;
    const match = any.exec(text);
    if (!match) break;
    // Other labels may start at the same place as the one the search stopped at.
    const at = match.index;
    left = left.filter((label) => {
      const here = new RegExp(escapePattern(label), "iy");
      here.lastIndex = at;
      if (!here.test(text)) return true;
      found.set(label, at);
      return false;
    });
    from = at + 1;
  }
  return found;
}

/**
 * The labelled values of one text for a fixed set of labels, searched for once. A value is the rest of
 * the line after the first of the labels (in list order) found in the text, after optional blanks and
 * colon, trimmed; a label ending its line takes the next line. Case-insensitive; empty when no label
 * is found. The same as searching `label\s*:?\s*([^\n]+)` with flag i for each label in turn.
 */
export class LabeledValues {
  private readonly tail: LabelTail;
  private readonly firstAt: Map<string, number>;

  constructor(text: string, labels: readonly string[]) {
    this.tail = new LabelTail(text);
    this.firstAt = firstOccurrences(text, labels);
  }

  /** The value for the labels, each of which must be one of those the values were made for. */
  value(labels: readonly string[]): string {
    for (const label of labels) {
      const at = this.firstAt.get(label) ?? -1;
      if (at < 0) continue;
      // The tail fails only where nothing but line feeds is left, so if it fails after the label's
      // first occurrence it fails after every later one too.
      const value = this.tail.valueAt(at + label.length);
      if (value !== null) return value;
    }
    return "";
  }
}

/** The labelled value of the text for the labels, as LabeledValues gives it. */
export function findLabeledValue(text: string, labels: readonly string[]): string {
  return new LabeledValues(text, labels).value(labels);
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

/**
 * The first amount in TL (or ₺) of the page text holding at least 5 digits, collapsed; else empty. The
 * same as the matches of `/\b\d[\d.\s,]*\s*(?:TL|\u20BA)\b/gi` in turn, in linear time: an amount's
 * digits, dots, commas and blanks can only be followed by the currency where their run ends, so a run
 * whose end holds no currency is passed over whole instead of tried again from each digit in it.
 */
export function findPrice(pageText: string): string {
  const wordStartDigit = /\b\d/g;
  const amountRun = /[\d.\s,]*/y;
  const currency = /(?:TL|\u20BA)\b/iy;
  let from = 0;
  for (;;) {
    wordStartDigit.lastIndex = from;
    const start = wordStartDigit.exec(pageText);
    if (!start) return "";
    amountRun.lastIndex = start.index + 1;
    amountRun.exec(pageText);
    currency.lastIndex = amountRun.lastIndex;
    if (!currency.test(pageText)) {
      from = amountRun.lastIndex;
      continue;
    }
    const amount = collapse(pageText.slice(start.index, currency.lastIndex));
    if (digitCount(amount) >= 5) return amount;
    from = currency.lastIndex;
  }
}
