import type { PropertyRecord } from "../records/property-record";
import { loadRecords } from "../records/record-store";

export interface StartupLoadTarget {
  isMounted(): boolean;
  setRecordList(records: PropertyRecord[]): void;
  setNotice(notice: string | null): void;
  setLoading(loading: boolean): void;
}

/** Loads every record once at start, in the background under whichever screen is shown. */
export async function loadRecordsOnStart(target: StartupLoadTarget): Promise<void> {
  try {
    const records = await loadRecords();
    if (target.isMounted()) target.setRecordList(records);
  } finally {
    if (target.isMounted()) target.setLoading(false);
  }
}
