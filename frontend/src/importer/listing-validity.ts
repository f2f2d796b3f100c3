import type { ParsedListing } from "./import-types";
import { collapse, digitCount } from "./import-text";

const menuWord =
  /^(satilik|kiralik|detayli arama|anasayfa|portfoy|portföy|emlak|konut|arsa|villa|isyeri|dukkan|dükkan)$/i;

/**
 * Whether the text can be a listing title: not empty, not "Basliksiz ilan", holding an ASCII letter
 * and not a bare category or menu word.
 */
export function isAcceptableTitle(text: string): boolean {
  const plain = collapse(text);
  if (plain === "") return false;
  if (/^basliksiz ilan$/i.test(plain)) return false;
  if (/^[\d\W_]+$/.test(plain)) return false;
  return !menuWord.test(plain);
}

function wordCount(text: string): number {
  const trimmed = text.trim();
  return trimmed === "" ? 0 : trimmed.split(/\s+/).length;
}

/**
 * A usable listing: acceptable title, a listing number, and either a price of 4+ digits or a
 * description of 12+ words with an area of 2+ digits or a room text of 2+ characters. Photos play no part.
 */
export function isValidListing(listing: ParsedListing): boolean {
  if (!isAcceptableTitle(listing.title.trim()) || listing.listingNo.trim() === "") return false;
  if (digitCount(listing.price) >= 4) return true;
  return (
    wordCount(listing.description) >= 12 &&
    (digitCount(listing.squareMeters) >= 2 || listing.rooms.trim().length >= 2)
  );
}
