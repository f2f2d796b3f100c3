import { isObject } from "../lib/is-object";
import { readStoredJson } from "../lib/stored-json";
import { defaultKiralikQrUrl, defaultRecordQrUrl, defaultSatilikQrUrl } from "./build-settings";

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
  /** Keys a stored object brought along: kept and written back unchanged. */
  [extra: string]: unknown;
}

/** The ten keys of the settings, in their order; the form and the QR dialog edit them. */
export const settingsFields = [
  "companyName",
  "consultantName",
  "phone",
  "email",
  "logo",
  "brandColor",
  "pdfTheme",
  "recordQrUrl",
  "satilikQrUrl",
  "kiralikQrUrl",
] as const;

export type SettingsField = (typeof settingsFields)[number];

export const settingsKey = "vitrova-settings";

/** Brochure themes: the stored value and the form's label, in the form's order. */
export const pdfThemes = [
  { value: "corporate", label: "Kurumsal" },
  { value: "luxury", label: "Luks" },
  { value: "minimal", label: "Minimal" },
  { value: "quick", label: "Hizli teklif" },
] as const;

export function defaultSettings(): CompanySettings {
  return {
    companyName: "TLVK Emlak Danismanlik",
    consultantName: "",
    phone: "",
    email: "",
    logo: "",
    brandColor: "#1c2632",
    pdfTheme: "corporate",
    recordQrUrl: defaultRecordQrUrl,
    satilikQrUrl: defaultSatilikQrUrl,
    kiralikQrUrl: defaultKiralikQrUrl,
  };
}

/**
 * The settings to start with: the defaults overlaid with every key of the stored object (stored
 * texts win, even empty ones; further keys are carried along after the ten). Nothing stored, text
 * that is not JSON, or a JSON value that is not an object: the defaults. One of the ten keys holding
 * something other than text keeps its default, so every reader can rely on text.
 */
export function loadSettings(): CompanySettings {
  const stored = readStoredJson(settingsKey);
  if (!isObject(stored)) return defaultSettings();
  const settings: CompanySettings = {
    ...defaultSettings(),
    ...(stored as Record<string, unknown>),
  };
  const defaults = defaultSettings();
  for (const field of settingsFields) {
    if (typeof settings[field] !== "string") settings[field] = defaults[field];
  }
  return settings;
}

/**
 * Writes the whole settings object under its key. False when web storage refuses it (full, or not
 * there): the caller keeps the settings in memory and says the change was not kept.
 */
export function saveSettings(settings: CompanySettings): boolean {
  try {
    localStorage.setItem(settingsKey, JSON.stringify(settings));
    return true;
  } catch (error) {
    console.error("Ayarlar kaydedilemedi:", error);
    return false;
  }
}
