import { turkishLowerCase } from "../lib/turkish-lower-case";

/**
 * Key under which two listing numbers are the same listing: ends trimmed, then Turkish lower case
 * (ı is not folded, so "KIZ-7" and "kiz-7" differ). An empty key never counts as a duplicate.
 */
export function normalizeListingNo(listingNo: string): string {
  return turkishLowerCase(listingNo.trim());
}
