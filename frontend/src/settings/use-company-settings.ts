import type { ChangeEvent } from "react";
import { useEffect, useState } from "react";

import { errorText } from "../ipc/invoke";
import type { CompanySettings, SettingsField } from "../records/company-settings";
import { loadSettings, saveSettings } from "../records/company-settings";
import { notPictureNotice, readPictureFiles } from "../lib/read-picture-files";

/**
 * The company settings, read from web storage at the first rendering and written back after every
 * change, with whether the last write was kept; the handlers of the settings form, the QR link
 * dialog and the support dialog.
 */
export function useCompanySettings() {
  const [companySettings, setCompanySettings] = useState<CompanySettings>(loadSettings);
  const [qrSettingsOpen, setQrSettingsOpen] = useState(false);
  const [supportOpen, setSupportOpen] = useState(false);
  const [settingsKept, setSettingsKept] = useState(true);
  const [logoNotice, setLogoNotice] = useState<string | null>(null);

  useEffect(() => {
    setSettingsKept(saveSettings(companySettings));
  }, [companySettings]);

  /** Every edit replaces the settings by a copy with the one key changed; it is saved at once. */
  const setField = (field: SettingsField, value: string) => {
    setCompanySettings((current) => ({ ...current, [field]: value }));
  };

  const setLogoFromFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    try {
      const { pictures, refused } = await readPictureFiles(input.files);
      const [logo] = pictures;
      if (logo !== undefined) {
        setField("logo", logo);
        setLogoNotice(null);
      } else if (refused.length > 0) {
        // A file that is no picture never becomes the logo; the one set stays.
        setLogoNotice(notPictureNotice(refused));
      }
      // Cleared so that choosing the same file again is a new change.
      input.value = "";
    } catch (error) {
      console.error("Logo okunamadi:", errorText(error));
    }
  };

  return {
    companySettings,
    settingsKept,
    logoNotice,
    qrSettingsOpen,
    supportOpen,
    setField,
    setLogoFromFile,
    removeLogo: () => {
      setField("logo", "");
      setLogoNotice(null);
    },
    openQrSettings: () => setQrSettingsOpen(true),
    closeQrSettings: () => setQrSettingsOpen(false),
    openSupport: () => setSupportOpen(true),
    closeSupport: () => setSupportOpen(false),
  };
}

export type CompanySettingsHandlers = ReturnType<typeof useCompanySettings>;
