import type { PropertyRecord } from "../records/property-record";
import { recordStore } from "../records/record-store";
import type { RecordStore } from "../records/record-store";
import { statusFromTitle } from "../records/status-rules";

export interface StartupLoadTarget {
  isMounted(): boolean;
  setRecordList(records: PropertyRecord[]): void;
  setNotice(notice: string | null): void;
  setLoading(loading: boolean): void;
}

export const startupLoadFailedNotice =
  "Veritabani baglantisi kurulamadigi icin demo verisi gosteriliyor.";

/** Each record whose title names the other status, as a copy with that status and a fresh change time. */
function correctStatuses(records: PropertyRecord[]): {
  records: PropertyRecord[];
  corrected: boolean;
} {
  let corrected = false;
  const next = records.map((record) => {
    const status = statusFromTitle(record);
    if (status === null || status === record.status) return record;
    corrected = true;
    return { ...record, status, updatedAt: new Date().toISOString() };
  });
  return { records: next, corrected };
}

/**
 * Loads every record once at start, in the background under whichever screen is shown, and corrects
 * stored statuses that the titles contradict. Results are applied only while the app is still mounted.
 */
export async function loadRecordsOnStart(
  target: StartupLoadTarget,
  store: Pick<RecordStore, "loadRecords" | "upsertRecord"> = recordStore(),
): Promise<void> {
  try {
    const { records, corrected } = correctStatuses(await store.loadRecords());
    if (corrected) {
      // One write at a time, in list order: the store expects its caller never to overlap itself.
      for (const record of records) await store.upsertRecord(record);
    }
    if (target.isMounted()) target.setRecordList(records);
  } catch (error) {
    console.error("Kayitlar yuklenemedi:", error);
    if (target.isMounted()) {
      target.setRecordList([]);
      target.setNotice(startupLoadFailedNotice);
    }
  } finally {
    if (target.isMounted()) target.setLoading(false);
  }
}
