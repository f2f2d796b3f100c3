import { useEffect } from "react";

import { saveManualOwners } from "../owners/manual-owner";
import { saveSettings } from "../records/company-settings";
import { useApiSessionStorage } from "../workspace/use-api-session-storage";
import { loadRecordsOnStart } from "./load-records-on-start";
import type { AppState } from "./use-app-state";

/** What the effects report back to the screens. */
export interface EffectReports {
  /** Told after each settings write whether web storage kept it; must keep its identity. */
  onSettingsSaved?: (kept: boolean) => void;
}

/** The root component's effects, in their fixed order. */
export function useAppEffects(state: AppState, reports: EffectReports = {}): void {
  const { companySettings, manualOwners, recordList } = state;
  const { onSettingsSaved } = reports;
  const { setRecordList, setNotice, setLoading, setSelectedIds } = state;

  useEffect(() => {
    const kept = saveSettings(companySettings);
    onSettingsSaved?.(kept);
  }, [companySettings, onSettingsSaved]);

  useEffect(() => {
    saveManualOwners(manualOwners);
  }, [manualOwners]);

  useApiSessionStorage(state);

  useEffect(() => {
    let mounted = true;
    void loadRecordsOnStart({
      isMounted: () => mounted,
      setRecordList,
      setNotice,
      setLoading,
    });
    return () => {
      mounted = false;
    };
    // Runs once: the start-up load belongs to the first rendering only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useEffect(() => {
    setSelectedIds((selected) => {
      const present = new Set(recordList.map((record) => record.id));
      const kept = selected.filter((id) => present.has(id));
      return kept.length === selected.length ? selected : kept;
    });
  }, [recordList, setSelectedIds]);
}
