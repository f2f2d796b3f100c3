import type { PropertyRecord } from "./property-record";
import { normalizeStoredRecord, storedItem } from "./record-conversions";

/** Web-storage key of the record list used outside the desktop shell. */
export const recordsStorageKey = "vitrova-records";

/** True when the page runs in a window that offers web storage (reading it may throw when blocked). */
export function hasLocalStorage(): boolean {
  try {
    return typeof window !== "undefined" && window.localStorage != null;
  } catch {
    return false;
  }
}

/** The stored list: its records in stored order, and the items that could not be converted. */
interface FallbackList {
  records: PropertyRecord[];
  unreadable: unknown[];
}

function readFallbackList(): FallbackList {
  const list: FallbackList = { records: [], unreadable: [] };
  if (!hasLocalStorage()) return list;
  let parsed: unknown;
  try {
    const text = window.localStorage.getItem(recordsStorageKey);
    if (!text) return list;
    parsed = JSON.parse(text);
  } catch {
    return list;
  }
  if (!Array.isArray(parsed)) return list;
  for (const item of parsed) {
    try {
      list.records.push(normalizeStoredRecord(item));
    } catch {
      list.unreadable.push(item);
    }
  }
  return list;
}

function writeItems(items: readonly unknown[]): void {
  if (!hasLocalStorage()) return;
  window.localStorage.setItem(recordsStorageKey, JSON.stringify(items));
}

/**
 * The stored list's records in their stored order. No web storage, no value, an empty value or a
 * value that is not a JSON array read as an empty list; an item that cannot be converted is skipped.
 */
export function readFallbackRecords(): PropertyRecord[] {
  return readFallbackList().records;
}

/**
 * Rewrites the stored list with `change` applied to its records, in one write, and returns the
 * changed records. Items that could not be converted are written back as they were, after the
 * records, so one damaged item never costs the others. Without web storage nothing is written.
 */
export function changeFallbackRecords(
  change: (records: PropertyRecord[]) => PropertyRecord[],
): PropertyRecord[] {
  const { records, unreadable } = readFallbackList();
  const changed = change(records);
  writeItems([...changed.map(storedItem), ...unreadable]);
  return changed;
}

/**
 * Writes the whole list under the key, or nothing without web storage. A refused write (storage full)
 * throws to the caller and leaves the stored value as it was.
 */
export function writeFallbackRecords(records: readonly PropertyRecord[]): void {
  writeItems(records.map(storedItem));
}
