import type { PropertyRecord } from "../records/property-record";
import { turkishLowerCase } from "../lib/turkish-lower-case";

/** The searched fields, in the order in which they are joined. */
const searchedFields = [
  "title",
  "listingNo",
  "propertyAuthorizationNo",
  "eidsNo",
  "city",
  "district",
  "status",
  "ownerName",
  "ownerPhone",
  "customerName",
  "siteName",
  "heating",
] as const satisfies readonly (keyof PropertyRecord)[];

/** The twelve searched fields joined by one blank, in Turkish lower case (a missing field is empty). */
export function searchTextOf(record: PropertyRecord): string {
  return turkishLowerCase(searchedFields.map((field) => record[field] ?? "").join(" "));
}

// Each record's search text, made once: a key typed into the search walks the whole list, and
// making the texts of 1,000 records anew took the web view 5 to 17 ms of the key's own task.
// Records are replaced, never changed, when edited, so a record object's text stays true; the weak
// key keeps nothing once a record is dropped.
const searchTexts = new WeakMap<PropertyRecord, string>();

function keptSearchTextOf(record: PropertyRecord): string {
  let text = searchTexts.get(record);
  if (text === undefined) {
    text = searchTextOf(record);
    searchTexts.set(record, text);
  }
  return text;
}

/**
 * The records whose searched fields contain the search text, trimmed and in Turkish lower case, in
 * list order; an empty or blank search keeps every record (the same list).
 */
export function filterRecords(records: PropertyRecord[], searchText: string): PropertyRecord[] {
  const query = turkishLowerCase(searchText.trim());
  if (!query) return records;
  return records.filter((record) => keptSearchTextOf(record).includes(query));
}
