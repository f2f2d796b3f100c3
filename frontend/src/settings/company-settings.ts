/** Who documents come from and where their QR codes point; one object per installation. */
export interface CompanySettings {
  companyName: string;
  consultantName: string;
  phone: string;
  email: string;
  logo: string;
  brandColor: string;
  pdfTheme: string;
  recordQrUrl: string;
  satilikQrUrl: string;
  kiralikQrUrl: string;
  [extra: string]: unknown;
}

export const settingsKey = "vitrova-settings";

export function defaultSettings(): CompanySettings {
  return {
    companyName: "TLVK Emlak Danismanlik",
    consultantName: "",
    phone: "",
    email: "",
    logo: "",
    brandColor: "#1c2632",
    pdfTheme: "corporate",
    recordQrUrl: "",
    satilikQrUrl: "",
    kiralikQrUrl: "",
  };
}

export function loadSettings(): CompanySettings {
  return defaultSettings();
}

export function saveSettings(settings: CompanySettings): void {
  localStorage.setItem(settingsKey, JSON.stringify(settings));
}
