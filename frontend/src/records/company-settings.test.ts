import { describe, expect, it, vi } from "vitest";

import { defaultKiralikQrUrl, defaultRecordQrUrl, defaultSatilikQrUrl } from "./build-settings";
import { defaultSettings, loadSettings, saveSettings, settingsKey } from "./company-settings";

describe("defaultSettings", () => {
  it("holds the ten defaults in their order, the QR targets on the agency's secure site", () => {
    expect(Object.entries(defaultSettings())).toEqual([
      ["companyName", "TLVK Emlak Danismanlik"],
      ["consultantName", ""],
      ["phone", ""],
      ["email", ""],
      ["logo", ""],
      ["brandColor", "#1c2632"],
      ["pdfTheme", "corporate"],
      ["recordQrUrl", defaultRecordQrUrl],
      ["satilikQrUrl", defaultSatilikQrUrl],
      ["kiralikQrUrl", defaultKiralikQrUrl],
    ]);
    for (const url of [defaultRecordQrUrl, defaultSatilikQrUrl, defaultKiralikQrUrl]) {
      expect(new URL(url).protocol).toBe("https:");
    }
  });
});

describe("loadSettings", () => {
  it.each([
    { name: "nothing stored", stored: null, expected: {} },
    { name: "not JSON", stored: "{companyName:", expected: {} },
    { name: "a JSON array", stored: '["x"]', expected: {} },
    { name: "JSON null", stored: "null", expected: {} },
    { name: "a JSON text", stored: '"Firma"', expected: {} },
    {
      name: "only the company name",
      stored: JSON.stringify({ companyName: "Deniz Emlak" }),
      expected: { companyName: "Deniz Emlak" },
    },
    {
      name: "empty values win over defaults",
      stored: JSON.stringify({ companyName: "", recordQrUrl: "" }),
      expected: { companyName: "", recordQrUrl: "" },
    },
    {
      name: "a theme the palette does not know is kept",
      stored: JSON.stringify({ pdfTheme: "neon" }),
      expected: { pdfTheme: "neon" },
    },
    {
      name: "a key of ours holding something other than text keeps its default",
      stored: JSON.stringify({ logo: null, phone: 5, email: "a@b.c" }),
      expected: { email: "a@b.c" },
    },
    {
      name: "extra keys are carried along after the ten",
      stored: JSON.stringify({ theme2: { a: 1 }, companyName: "X", legacy: "y" }),
      expected: { companyName: "X", theme2: { a: 1 }, legacy: "y" },
    },
  ])("$name", ({ stored, expected }) => {
    if (stored !== null) localStorage.setItem(settingsKey, stored);
    const settings = loadSettings();
    const wanted = { ...defaultSettings(), ...expected };
    expect(settings).toEqual(wanted);
    expect(Object.keys(settings)).toEqual(Object.keys(wanted));
  });
});

describe("saveSettings", () => {
  it("writes compact JSON and says whether web storage kept it", () => {
    const settings = { ...defaultSettings(), extra: [1] };
    expect(saveSettings(settings)).toBe(true);
    expect(localStorage.getItem(settingsKey)).toBe(JSON.stringify(settings));

    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    expect(saveSettings({ ...settings, logo: "data:image/png;base64,AAAA" })).toBe(false);
    expect(localStorage.getItem(settingsKey)).toBe(JSON.stringify(settings));
  });
});
