import type { RecordOwner } from "../records/record-owner";

export interface StartupLoadTarget {
  isMounted(): boolean;
  setNotice(notice: string | null): void;
  setLoading(loading: boolean): void;
}

export const startupLoadFailedNotice =
  "Veritabani baglantisi kurulamadigi icin demo verisi gosteriliyor.";

/**
 * Has the records' owner load every record once at start, in the background under whichever screen
 * is shown; a failure is logged and told on the notice line. Results are applied only while the app
 * is still mounted.
 */
export async function loadRecordsOnStart(
  target: StartupLoadTarget,
  records: Pick<RecordOwner, "loadAtStart">,
): Promise<void> {
  try {
    await records.loadAtStart(target.isMounted);
  } catch (error) {
    console.error("Kayitlar yuklenemedi:", error);
    if (target.isMounted()) target.setNotice(startupLoadFailedNotice);
  } finally {
    if (target.isMounted()) target.setLoading(false);
  }
}
