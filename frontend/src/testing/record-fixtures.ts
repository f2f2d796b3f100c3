import { emptyDraft } from "../records/property-draft";
import type { PropertyRecord } from "../records/property-record";

let counter = 0;

/** A complete record with plain sample values; `overrides` replace fields (use undefined to drop one). */
export function makeRecord(overrides: Partial<PropertyRecord> = {}): PropertyRecord {
  counter += 1;
  return {
    ...emptyDraft(),
    id: `record-${counter}`,
    listingNo: `L-${counter}`,
    title: `Ilan ${counter}`,
    price: "1.000.000 TL",
    city: "Izmir",
    district: "Bornova",
    createdAt: "2024-01-01T00:00:00.000Z",
    ...overrides,
  };
}
