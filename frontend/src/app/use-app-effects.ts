import { useEffect } from "react";

import { saveManualOwners } from "../owners/manual-owner";
import { saveSettings } from "../settings/company-settings";
import { persistApiSession } from "../workspace/api-session";
import { loadRecordsOnStart } from "./load-records-on-start";
import type { AppState } from "./use-app-state";

/** The root component's effects, in their fixed order. */
export function useAppEffects(state: AppState): void {
  const { companySettings, manualOwners, apiSession, recordList } = state;
  const { setRecordList, setNotice, setLoading, setSelectedIds } = state;

  useEffect(() => {
    saveSettings(companySettings);
  }, [companySettings]);

  useEffect(() => {
    saveManualOwners(manualOwners);
  }, [manualOwners]);

  useEffect(() => {
    persistApiSession(apiSession);
  }, [apiSession]);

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
