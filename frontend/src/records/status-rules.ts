import type { PropertyRecord, PropertyStatus } from "./property-record";
import { turkishLowerCase } from "../lib/turkish-lower-case";

const saleWord = "satilik";
const rentWord = "kiralik";

/** Comparison key of a status text: Turkish lower case, ı folded to i, ends trimmed ("SATILIK " → "satilik"). */
export function statusKey(text: string): string {
  return turkishLowerCase(text)
    .replace(/\u0131/g, "i")
    .trim();
}

/** Display label with Turkish letters: "Satılık" for exactly "Satilik", "Kiralık" for any other text. */
export function statusLabel(status: string): string {
  return status === "Satilik" ? "Satılık" : "Kiralık";
}

function countOf(text: string, word: string): number {
  return text.split(word).length - 1;
}

/** The status a text names when it names exactly one of the two words (also inside a longer word). */
function soleStatusOf(key: string): PropertyStatus | null {
  const sale = key.includes(saleWord);
  const rent = key.includes(rentWord);
  if (sale === rent) return null;
  return sale ? "Satilik" : "Kiralik";
}

/**
 * Reads a status from texts given in order of trust (missing, empty and blank ones are skipped): the
 * first text naming only one of the two words decides; otherwise the word that occurs more often over
 * all texts wins, a tie (zero against zero included) giving "Satilik".
 */
export function guessStatus(...texts: Array<string | null | undefined>): PropertyStatus {
  const keys = texts
    .filter((text): text is string => typeof text === "string" && text.trim() !== "")
    .map(statusKey);
  for (const key of keys) {
    const status = soleStatusOf(key);
    if (status) return status;
  }
  const sales = keys.reduce((sum, key) => sum + countOf(key, saleWord), 0);
  const rents = keys.reduce((sum, key) => sum + countOf(key, rentWord), 0);
  return rents > sales ? "Kiralik" : "Satilik";
}

/** The status the record's title names, or null when it names neither word or both. */
export function statusFromTitle(record: PropertyRecord): PropertyStatus | null {
  return soleStatusOf(statusKey(record.title));
}
