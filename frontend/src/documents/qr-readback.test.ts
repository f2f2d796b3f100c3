import { describe, expect, it } from "vitest";

import { defaultRecordQrUrl } from "../records/build-settings";
import type { CompanySettings } from "../records/company-settings";
import { defaultSettings } from "../records/company-settings";
import { makeRecord } from "../testing/record-fixtures";
import { buildBrochurePdf } from "./brochure-pdf";
import { pngDataUrl } from "../testing/png-fixture";
import { qrCodesOnPage } from "../testing/qr-readback";
import { buildStatusListPdf } from "./status-list-pdf";

// Printed and scanned: each page rendered at 150 dpi and read by zbar, as a customer's phone would.
const logo = await pngDataUrl(20, 20);

function settingsWith(overrides: Partial<CompanySettings>): CompanySettings {
  return { ...defaultSettings(), ...overrides };
}

describe("QR codes read from the rendered pages", () => {
  // The default brand colour is that of the code's dark modules: without a quiet zone of its own the
  // code merged into the band, as it did on the dark bands of luxury and quick.
  it.each([
    ["corporate", "default brand colour", {}],
    [
      "corporate",
      "brown brand, own target",
      { brandColor: "#8b5e3c", recordQrUrl: "https://ofis.example/ilan?no=A-102" },
    ],
    ["luxury", "", {}],
    ["minimal", "", {}],
    ["quick", "with a logo", { logo }],
  ] as const)("brochure cover, theme %s %s", async (pdfTheme, _case, overrides) => {
    const settings = settingsWith({ pdfTheme, ...overrides });
    const doc = await buildBrochurePdf(makeRecord({ images: [] }), settings);
    expect(await qrCodesOnPage(doc, 1)).toEqual([settings.recordQrUrl || defaultRecordQrUrl]);
  });

  it("brochure footer", async () => {
    const doc = await buildBrochurePdf(
      makeRecord({ images: [] }),
      settingsWith({ recordQrUrl: "" }),
    );
    expect(await qrCodesOnPage(doc, 2)).toEqual([defaultRecordQrUrl]);
  });

  it("portfolio list: the first page's code at the top and a later page's footer", async () => {
    const target = "https://www.doruvan-emlak.example/kiralik";
    const records = [makeRecord({ images: [] }), makeRecord({ images: [] })];
    const doc = await buildStatusListPdf(records, defaultSettings(), undefined, target);
    expect(await qrCodesOnPage(doc, 1)).toEqual([target]);
    expect(await qrCodesOnPage(doc, 2)).toEqual([target]);
  });
});
