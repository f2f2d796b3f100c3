import { emptyDraft } from "../records/property-draft";
import type { PropertyDraft } from "../records/property-draft";
import type { PropertyRecord } from "../records/property-record";
import { normalizeListingNo } from "../records/listing-number";
import { guessStatus } from "../records/status-rules";
import type { ImportCandidate, ParsedListing } from "./import-types";
import { isSiteRootUrl, sitemapCandidates } from "./import-sources";

/** The text fields a parsed listing brings, each named as the record field it fills. */
const listingTextFields = [
  "listingNo",
  "propertyAuthorizationNo",
  "eidsNo",
  "title",
  "price",
  "city",
  "district",
  "squareMeters",
  "rooms",
  "bathrooms",
  "floor",
  "siteName",
  "deedStatus",
  "description",
] as const;

/**
 * The addresses an entered address is read from: for the site's root its sitemap addresses in their
 * order (the root page itself is never fetched), otherwise the trimmed address alone.
 */
export function sourceAddresses(entered: string): string[] {
  const address = entered.trim();
  return isSiteRootUrl(address) ? [...sitemapCandidates(address)] : [address];
}

/**
 * The draft with every field of the listing written over it, empty ones included; the photos replace
 * the draft's only when the listing brought at least one. Fields a listing lacks keep their values.
 */
export function overlayListing(draft: PropertyDraft, listing: ParsedListing): PropertyDraft {
  const next: PropertyDraft = { ...draft, status: listing.status };
  for (const field of listingTextFields) next[field] = listing[field] ?? "";
  if (listing.images.length > 0) next.images = [...listing.images];
  return next;
}

/**
 * A new record from a bulk-imported listing, made `now`: the listing's fields, the status read from
 * its title before the page's status, no parking, elevator, heating, owner or customer details.
 */
export function bulkImportedRecord(data: ParsedListing, id: string, now: string): PropertyRecord {
  const record: PropertyRecord = { ...emptyDraft(), id, createdAt: now };
  for (const field of listingTextFields) record[field] = data[field] ?? "";
  record.status = guessStatus(data.title, data.status, data.description);
  record.images = [...data.images];
  return record;
}

/** The non-empty listing-number keys of the records. */
export function listingKeys(records: readonly PropertyRecord[]): Set<string> {
  const keys = new Set<string>();
  for (const record of records) {
    const key = normalizeListingNo(record.listingNo ?? "");
    if (key) keys.add(key);
  }
  return keys;
}

/** True when the key is not empty and already among `known` or `taken`. */
export function isTakenKey(key: string, known: ReadonlySet<string>, taken: ReadonlySet<string>) {
  return key !== "" && (known.has(key) || taken.has(key));
}

/** Every candidate ticked (`selected` true) or unticked. */
export function withAllSelected(
  candidates: ImportCandidate[],
  selected: boolean,
): ImportCandidate[] {
  return candidates.map((candidate) => ({ ...candidate, selected }));
}

/** The candidate with this `id` ticked or unticked the other way; the others unchanged. */
export function withToggled(candidates: ImportCandidate[], id: string): ImportCandidate[] {
  return candidates.map((candidate) =>
    candidate.id === id ? { ...candidate, selected: !candidate.selected } : candidate,
  );
}
