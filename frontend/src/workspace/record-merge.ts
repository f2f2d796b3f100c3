import type { PropertyRecord } from "../records/property-record";
import { isObject } from "./api-answer";

/**
 * The key records are merged by: "listing:" and the trimmed listing number in plain (not Turkish)
 * lower case, or "id:" and the `id` when the listing number is blank. Throws a TypeError for a
 * record whose listing number is not text, as a remote record may be.
 */
export function recordMergeKey(record: PropertyRecord): string {
  const listingNo: unknown = isObject(record) ? record.listingNo : undefined;
  if (typeof listingNo !== "string") throw new TypeError("record without a text listingNo");
  const trimmed = listingNo.trim();
  return trimmed ? `listing:${trimmed.toLowerCase()}` : `id:${record.id}`;
}

/**
 * Every remote record in its order (several of one key included), then each local record whose key
 * no record before it has. Throws before returning when a record's key cannot be formed.
 */
export function mergeRecordLists(
  local: readonly PropertyRecord[],
  remote: readonly PropertyRecord[],
): PropertyRecord[] {
  const localKeys = local.map(recordMergeKey);
  const covered = new Set(remote.map(recordMergeKey));
  const merged = [...remote];
  local.forEach((record, index) => {
    const key = localKeys[index]!;
    if (covered.has(key)) return;
    covered.add(key);
    merged.push(record);
  });
  return merged;
}
