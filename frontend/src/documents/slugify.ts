import { turkishLowerCase } from "../lib/turkish-lower-case";

/**
 * A file-name piece: lower case by Turkish rules, every run of characters other than a-z and 0-9
 * turned into one "-", no "-" at either end. "Satılık 3+1 Daire" → "sat-l-k-3-1-daire"; may be empty.
 */
export function slugify(text: string): string {
  return turkishLowerCase(text)
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "");
}
