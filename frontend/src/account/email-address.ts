import { turkishLowerCase } from "../status/turkish-lower-case";

const emailPattern = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;

/** The address trimmed and lower-cased by the Turkish rules (I becomes ı, İ becomes i). */
export function normalizeEmail(text: string): string {
  return turkishLowerCase(text.trim());
}

/** True when the normalised address is name@domain.tld with no blanks and one at sign. */
export function isValidEmail(text: string): boolean {
  return emailPattern.test(normalizeEmail(text));
}
