import { turkishLowerCase } from "../lib/turkish-lower-case";

const emailPattern = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/**
 * The address trimmed and lower-cased so that ASCII stays ASCII: I becomes i, İ (or I with a
 * combining dot above) becomes i as well, every other character takes its ordinary lower case.
 */
export function normalizeEmail(text: string): string {
  return text
    .trim()
    .replace(/I\u0307|\u0130/g, "i")
    .toLowerCase();
}

/**
 * The form earlier versions stored: lower-cased by the Turkish rules, so a capital I became the
 * dotless ı. Accounts stored that way are still read and signed in.
 */
function earlierNormalizedEmail(text: string): string {
  return turkishLowerCase(text.trim());
}

/** True when the typed address names the account's stored one, by today's rule or the earlier one. */
export function isAccountEmail(typed: string, accountEmail: string): boolean {
  return normalizeEmail(typed) === accountEmail || earlierNormalizedEmail(typed) === accountEmail;
}

/** True when the normalised address is name@domain.tld with no blanks and one at sign. */
export function isValidEmail(text: string): boolean {
  return emailPattern.test(normalizeEmail(text));
}
