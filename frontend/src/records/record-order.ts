import type { PropertyRecord } from "./property-record";

/**
 * Newest first by the last change, or the creation where there is none, the ISO 8601 texts compared
 * as text; records with equal times keep their order.
 */
export function sortByLastChange(records: PropertyRecord[]): PropertyRecord[] {
  const changedAt = (record: PropertyRecord) => record.updatedAt ?? record.createdAt;
  return [...records].sort((a, b) => {
    const left = changedAt(a);
    const right = changedAt(b);
    return left === right ? 0 : left < right ? 1 : -1;
  });
}
