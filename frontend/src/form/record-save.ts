import type { PropertyRecord } from "../records/property-record";
import { normalizeListingNo } from "../records/listing-number";
import type { PropertyDraft } from "../records/property-draft";

export const duplicateListingNotice = "Bu ilan no ile kayit zaten var.";
export const saveFailedNotice =
  "Kayit islemi tamamlanamadi. Veritabani izinlerini veya baglantisini kontrol edin.";
export const saveFailedLogPrefix = "Kayit islemi basarisiz:";

/**
 * True when another record (any record but `exceptId`) has the same listing-number key; an empty
 * key, a number of blanks only, is never a duplicate.
 */
export function isDuplicateListingNo(
  records: PropertyRecord[],
  listingNo: string,
  exceptId: string | null,
): boolean {
  const key = normalizeListingNo(listingNo);
  if (!key) return false;
  return records.some(
    (record) => record.id !== exceptId && normalizeListingNo(record.listingNo) === key,
  );
}

/** A new record from the form: a new identity, every draft field, made `now`, never changed. */
export function newRecordFromDraft(draft: PropertyDraft, id: string, now: string): PropertyRecord {
  return { id, ...draft, images: [...draft.images], createdAt: now };
}

/**
 * The stored record with the form's fields laid over it and changed `now`; its identity, creation
 * time and customer fields (which the form does not edit) stay as stored.
 */
export function editedRecord(
  stored: PropertyRecord,
  draft: PropertyDraft,
  now: string,
): PropertyRecord {
  return {
    ...stored,
    ...draft,
    images: [...draft.images],
    id: stored.id,
    customerName: stored.customerName,
    customerPhone: stored.customerPhone,
    customerEmail: stored.customerEmail,
    customerNote: stored.customerNote,
    createdAt: stored.createdAt,
    updatedAt: now,
  };
}
