import type { PropertyRecord } from "../records/property-record";
import { isObject } from "../lib/is-object";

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

/** When the copy was last changed, in ms: `updatedAt`, or `createdAt` where there is none; NaN without a readable time. */
function changedAt(record: PropertyRecord): number {
  const time: unknown = record.updatedAt ? record.updatedAt : record.createdAt;
  return typeof time === "string" ? Date.parse(time) : Number.NaN;
}

/** True when `local` was changed after `remote`; a tie, or neither having a time, goes to `remote`. */
function isChangedLater(local: PropertyRecord, remote: PropertyRecord): boolean {
  const localTime = changedAt(local);
  if (Number.isNaN(localTime)) return false;
  const remoteTime = changedAt(remote);
  return Number.isNaN(remoteTime) || localTime > remoteTime;
}

/**
 * Every remote record in its order (several of one key included), then each local record whose key
 * no record before it has. Where both sides hold a key, the first local record of the key takes the
 * place of the key's remote records when it was changed after every one of them, so a newer edit made
 * here is not replaced by an older copy. Throws before returning when a record's key cannot be formed.
 */
export function mergeRecordLists(
  local: readonly PropertyRecord[],
  remote: readonly PropertyRecord[],
): PropertyRecord[] {
  const localKeys = local.map(recordMergeKey);
  const remoteKeys = remote.map(recordMergeKey);
  const firstLocal = new Map<string, PropertyRecord>();
  local.forEach((record, index) => {
    const key = localKeys[index]!;
    if (!firstLocal.has(key)) firstLocal.set(key, record);
  });
  // Keys whose local copy is kept: it beats every remote copy of the key.
  const keptHere = new Set(firstLocal.keys());
  remote.forEach((record, index) => {
    const key = remoteKeys[index]!;
    const localCopy = firstLocal.get(key);
    if (localCopy && !isChangedLater(localCopy, record)) keptHere.delete(key);
  });

  const covered = new Set<string>();
  const merged: PropertyRecord[] = [];
  remote.forEach((record, index) => {
    const key = remoteKeys[index]!;
    if (!keptHere.has(key)) merged.push(record);
    else if (!covered.has(key)) merged.push(firstLocal.get(key)!);
    covered.add(key);
  });
  local.forEach((record, index) => {
    const key = localKeys[index]!;
    if (covered.has(key)) return;
    covered.add(key);
    merged.push(record);
  });
  return merged;
}
