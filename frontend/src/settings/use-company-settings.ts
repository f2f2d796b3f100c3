import type { ChangeEvent } from "react";
import { useState } from "react";

import type { AppState } from "../app/use-app-state";
import { readFilesAsDataUrls } from "../lib/read-files-as-data-urls";
import { errorText } from "../ipc/invoke";
import type { SettingsField } from "../records/company-settings";

/**
 * Handlers of the settings form, the QR link dialog and the support dialog. It also keeps whether
 * the last settings write reached web storage, which the persisting effect reports through
 * `reportSettingsSaved`; call it before the effects so that reporter exists when they run.
 */
export function useCompanySettings(state: AppState) {
  const { setCompanySettings, setQrSettingsOpen, setSupportOpen } = state;
  const [settingsKept, reportSettingsSaved] = useState(true);

  /** Every edit replaces the settings by a copy with the one key changed; it is saved at once. */
  const setField = (field: SettingsField, value: string) => {
    setCompanySettings((current) => ({ ...current, [field]: value }));
  };

  const setLogoFromFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    try {
      const [logo] = await readFilesAsDataUrls(input.files);
      if (logo !== undefined) setField("logo", logo);
      // Cleared so that choosing the same file again is a new change.
      input.value = "";
    } catch (error) {
      console.error("Logo okunamadi:", errorText(error));
    }
  };

  return {
    settingsKept,
    reportSettingsSaved,
    setField,
    setLogoFromFile,
    removeLogo: () => setField("logo", ""),
    openQrSettings: () => setQrSettingsOpen(true),
    closeQrSettings: () => setQrSettingsOpen(false),
    openSupport: () => setSupportOpen(true),
    closeSupport: () => setSupportOpen(false),
  };
}

export type CompanySettingsHandlers = ReturnType<typeof useCompanySettings>;
