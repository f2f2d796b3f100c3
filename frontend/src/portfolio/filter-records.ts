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

/**
 * The records whose searched fields contain the search text, trimmed and in Turkish lower case, in
 * list order; an empty or blank search keeps every record (the same list).
 */
export function filterRecords(records: PropertyRecord[], searchText: string): PropertyRecord[] {
  const query = turkishLowerCase(searchText.trim());
  if (!query) return records;
  return records.filter((record) => searchTextOf(record).includes(query));
}
