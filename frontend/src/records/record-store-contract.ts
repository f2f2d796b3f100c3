import type { PropertyRecord } from "./property-record";

/** The portfolio's storage: the SQLite table inside the desktop shell, web storage elsewhere. */
export interface RecordStore {
  /** Every record, newest change first inside the shell, in stored order outside it. */
  loadRecords(): Promise<PropertyRecord[]>;
  /** Replaces the record with the same `id` as a whole, or adds it (first, outside the shell). */
  upsertRecord(record: PropertyRecord): Promise<void>;
  /** Removes the record with this `id`; an unknown one changes nothing. */
  deleteRecord(id: string): Promise<void>;
  deleteAllRecords(): Promise<void>;
  /**
   * Replaces the whole contents, as one unit, by what `merge` makes of the records stored at that
   * moment (read inside the same unit, so nothing stored meanwhile is lost); resolves with the
   * result. When anything fails, `merge` included, every earlier record stays.
   */
  replaceAllRecords(merge: RecordsMerge): Promise<PropertyRecord[]>;
}

/** Makes the new contents of the store from the records it holds. */
export type RecordsMerge = (stored: PropertyRecord[]) => PropertyRecord[];
