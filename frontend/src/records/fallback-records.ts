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

/**
 * The stored list in its stored order. No web storage, no value, an empty value, a value that is not a
 * JSON array or holds an item that cannot be converted all read as an empty list.
 */
export function readFallbackRecords(): PropertyRecord[] {
  if (!hasLocalStorage()) return [];
  try {
    const text = window.localStorage.getItem(recordsStorageKey);
    if (!text) return [];
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed.map(normalizeStoredRecord) : [];
  } catch {
    return [];
  }
}

/**
 * Writes the whole list under the key, or nothing without web storage. A refused write (storage full)
 * throws to the caller and leaves the stored value as it was.
 */
export function writeFallbackRecords(records: readonly PropertyRecord[]): void {
  if (!hasLocalStorage()) return;
  window.localStorage.setItem(recordsStorageKey, JSON.stringify(records.map(storedItem)));
}
