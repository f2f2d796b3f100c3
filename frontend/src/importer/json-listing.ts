import { isObject } from "../lib/is-object";
import { guessStatus } from "../records/status-rules";
import { turkishLowerCase } from "../lib/turkish-lower-case";
import type { ParsedListing } from "./import-types";

/** An object of named members, in member order. */
export type NamedMembers = Record<string, unknown>;

/**
 * The first object, depth first, whose member names (Turkish lower case, joined) mention a listing word
 * (ilan, title, baslik, fiyat, price, m2, oda); null when there is none.
 */
export function findListingObject(value: unknown): NamedMembers | null {
  if (Array.isArray(value)) {
    for (const element of value) {
      const found = findListingObject(element);
      if (found) return found;
    }
    return null;
  }
  if (!isObject(value)) return null;
  const names = turkishLowerCase(Object.keys(value).join(" "));
  if (/(ilan|title|baslik|başlık|fiyat|price|m2|oda)/.test(names)) return value;
  for (const member of Object.values(value)) {
    const found = findListingObject(member);
    if (found) return found;
  }
  return null;
}

/** The object's members in member order, each name in Turkish lower case. */
function lowerCaseMembers(object: NamedMembers): Array<[string, unknown]> {
  return Object.entries(object).map(([name, value]) => [turkishLowerCase(name), value]);
}

function pickFrom(members: ReadonlyArray<[string, unknown]>, hints: readonly string[]): string {
  for (const hint of hints) {
    const key = turkishLowerCase(hint);
    const member = members.find(([name]) => name.includes(key));
    if (!member) continue;
    const value = member[1];
    if (typeof value === "string") return value.trim();
    if (typeof value === "number") return String(value).trim();
  }
  return "";
}

/**
 * For each hint in order, the first member whose name contains it (Turkish lower case): its text or
 * number value as text, trimmed; a member of another kind passes to the next hint. Else empty.
 */
export function pickByKeyHint(object: NamedMembers, hints: readonly string[]): string {
  return pickFrom(lowerCaseMembers(object), hints);
}

/** A listing without photographs from a JSON object or an XML element's children, by member-name hints. */
export function mapObjectToListing(object: NamedMembers): ParsedListing {
  // The names are brought to lower case once for all the fields, not again for each field.
  const members = lowerCaseMembers(object);
  const pick = (...hints: string[]) => pickFrom(members, hints);
  const title = pick("baslik", "başlık", "title", "adi", "name");
  const description = pick("aciklama", "açıklama", "description", "detay");
  return {
    listingNo: pick("ilan_no", "ilanno", "ilan no", "id"),
    propertyAuthorizationNo: pick("yetki", "authorization"),
    eidsNo: pick("eids"),
    title,
    price: pick("fiyat", "price"),
    city: pick("sehir", "şehir", "il"),
    district: pick("ilce", "ilçe"),
    status: guessStatus(title, pick("durum", "kategori", "status", "type"), description),
    squareMeters: pick("brut", "brüt", "m2", "metrekare", "alan").replace(/[^\d,.]/g, ""),
    rooms: pick("oda"),
    bathrooms: pick("banyo"),
    floor: pick("kat"),
    siteName: pick("site"),
    deedStatus: pick("tapu"),
    description,
    images: [],
  };
}
