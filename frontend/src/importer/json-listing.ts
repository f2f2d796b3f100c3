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

/**
 * The member names of an object, each in Turkish lower case, for finding the first name that holds a
 * hint. The names are lowered as one text, each after a NUL (which ends a word for the case rules as
 * a text's start and end do), and searched with one indexOf per hint: lowering each of 500,000 names
 * and testing each for every hint took seconds.
 */
class LowerCaseNames {
  private readonly names: string[];
  private readonly lowered: string;
  /** Where each name starts in `lowered`, when lowering kept every name's length; else null. */
  private readonly starts: number[] | null = [];
  private eachLowered: string[] | null = null;

  constructor(private readonly object: NamedMembers) {
    this.names = Object.keys(object);
    // One join: a string made for each of 500,000 names first cost more than the lowering itself.
    const joined = this.names.length === 0 ? "" : `\0${this.names.join("\0")}`;
    this.lowered = turkishLowerCase(joined);
    // An I with a combining dot above becomes one letter: then the names are searched one by one.
    if (this.lowered.length !== joined.length) this.starts = null;
    let start = 1;
    for (const name of this.names) {
      this.starts?.push(start);
      start += name.length + 1;
    }
  }

  /** The value of the first member whose lowered name contains the key, or undefined when none does. */
  firstValueFor(key: string): { value: unknown } | undefined {
    const name = this.names[this.firstIndexFor(key)];
    return name === undefined ? undefined : { value: this.object[name] };
  }

  private firstIndexFor(key: string): number {
    // A key holding a NUL could match across two names.
    if (!this.starts || key.includes("\0")) {
      this.eachLowered ??= this.names.map(turkishLowerCase);
      return this.eachLowered.findIndex((name) => name.includes(key));
    }
    const at = this.lowered.indexOf(key);
    return at < 0 ? -1 : this.nameAt(this.starts, at);
  }

  /** The index of the last name starting at or before the position. */
  private nameAt(starts: readonly number[], position: number): number {
    let low = 0;
    let high = starts.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if ((starts[middle] ?? 0) <= position) low = middle;
      else high = middle - 1;
    }
    return low;
  }
}

function pickFrom(names: LowerCaseNames, hints: readonly string[]): string {
  for (const hint of hints) {
    const member = names.firstValueFor(turkishLowerCase(hint));
    if (!member) continue;
    const { value } = member;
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
  return pickFrom(new LowerCaseNames(object), hints);
}

/** A listing without photographs from a JSON object or an XML element's children, by member-name hints. */
export function mapObjectToListing(object: NamedMembers): ParsedListing {
  // The names are brought to lower case once for all the fields, not again for each field.
  const names = new LowerCaseNames(object);
  const pick = (...hints: string[]) => pickFrom(names, hints);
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
