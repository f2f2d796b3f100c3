import { afterEach, describe, expect, it, vi } from "vitest";

import type { CompanySettings } from "../records/company-settings";
import { defaultSettings } from "../records/company-settings";
import { makeRecord } from "../testing/record-fixtures";
import type { PdfLine } from "../testing/pdf-inspection";
import { hasPdftotext, pdfLines, placedPictures } from "../testing/pdf-inspection";
import { emptyCustomerDetails } from "../records/pdf-request";
import { pngDataUrl } from "../testing/png-fixture";
import { buildStatusListPdf, saveStatusListPdf } from "./status-list-pdf";

const pdftotext = await hasPdftotext();
const photo = await pngDataUrl(30, 40);
const qrTarget = "https://www.doruvan-emlak.example/satilik";

function settingsWith(overrides: Partial<CompanySettings> = {}): CompanySettings {
  return { ...defaultSettings(), ...overrides };
}

function photos(count: number): string[] {
  return Array<string>(count).fill(photo);
}

function texts(page: PdfLine[] | undefined): string[] {
  return (page ?? []).map((line) => line.text);
}

type Globals = Record<"__VITROVA_SHELL__" | "__VITROVA_IPC__", unknown>;
const globals = globalThis as unknown as Partial<Globals>;

afterEach(() => {
  delete globals.__VITROVA_SHELL__;
  delete globals.__VITROVA_IPC__;
});

describe("buildStatusListPdf", () => {
  it.skipIf(!pdftotext)(
    "gives each record a page and a page for every four further photos",
    async () => {
      const records = [1, 5, 10].map((count, index) =>
        makeRecord({ title: `Ilan ${index + 1}`, images: photos(count) }),
      );
      const doc = await buildStatusListPdf(
        records,
        settingsWith({ companyName: "" }),
        undefined,
        qrTarget,
      );
      const pages = await pdfLines(doc);
      expect(pages).toHaveLength(7);
      expect(pages.map((page) => texts(page).slice(0, 2))).toEqual([
        ["Emlak Portfoy Listesi", "1. ILAN"],
        ["Emlak Portfoy Listesi", "2. ILAN"],
        ["Emlak Portfoy Listesi", "2. ILAN"],
        ["Emlak Portfoy Listesi", "3. ILAN"],
        ["Emlak Portfoy Listesi", "3. ILAN"],
        ["Emlak Portfoy Listesi", "3. ILAN"],
        ["Emlak Portfoy Listesi", "3. ILAN"],
      ]);
      expect(texts(pages[2])[2]).toBe("Ilan 2 - Diger Gorseller");

      const pictures = placedPictures(doc).map(({ page, x, y, width, height }) => ({
        page,
        box: [x, y, width, height].map(Math.round),
      }));
      const qrs = pictures.filter(({ box }) => box[2] === box[3]);
      expect(qrs).toEqual([
        { page: 1, box: [176, 12, 18, 18] },
        ...[2, 3, 4, 5, 6, 7].map((page) => ({ page, box: [176, 281, 16, 16] })),
      ]);
      const perPage = (page: number) =>
        pictures.filter((picture) => picture.page === page && picture.box[2] !== picture.box[3]);
      // 30 × 40 px photos fill the height of both the 78 × 68 box and the 88 × 98 slots.
      expect(perPage(1).map(({ box }) => box)).toEqual([[28, 18, 51, 68]]);
      expect(perPage(5).map(({ box }) => box)).toEqual([
        [21, 40, 74, 98],
        [115, 40, 74, 98],
        [21, 156, 74, 98],
        [115, 156, 74, 98],
      ]);
      expect(perPage(7)).toHaveLength(1);
      expect(perPage(7)[0]?.box).toEqual([21, 40, 74, 98]);
    },
  );

  it.skipIf(!pdftotext)(
    "shows the preview panel for a record without photos, and no photo page",
    async () => {
      const doc = await buildStatusListPdf(
        [makeRecord({ title: "Arsa", images: [] })],
        settingsWith(),
        undefined,
        qrTarget,
      );
      const pages = await pdfLines(doc);
      expect(pages).toHaveLength(1);
      const panel = pages[0]?.find((line) => line.text === "Gorsel Onizleme");
      expect(panel?.x).toBeCloseTo(22, 0);
      expect(panel?.baseline).toBeCloseTo(34, 0);
    },
  );

  it.skipIf(!pdftotext)("prints the phone of the details, else the company's, else -", async () => {
    const records = [
      makeRecord({ customerPhone: "0555 1" }),
      makeRecord({ customerPhone: "0555 2" }),
    ];
    const phoneLines = async (settings: CompanySettings, details = emptyCustomerDetails()) =>
      (await pdfLines(await buildStatusListPdf(records, settings, details, qrTarget))).map((page) =>
        texts(page).find((text) => text.startsWith("Telefon:")),
      );
    expect(
      await phoneLines(settingsWith({ phone: "0232" }), {
        ...emptyCustomerDetails(),
        customerPhone: " 0533 ",
      }),
    ).toEqual(["Telefon: 0533", "Telefon: 0533"]);
    expect(await phoneLines(settingsWith({ phone: "0232" }))).toEqual([
      "Telefon: 0232",
      "Telefon: 0232",
    ]);
    expect(await phoneLines(settingsWith({ phone: "" }))).toEqual(["Telefon: -", "Telefon: -"]);
  });

  it.skipIf(!pdftotext)(
    "moves the details down for a long title and for a wrapped detail line",
    async () => {
      const title = "Birinci satir\nIkinci satir\nUcuncu satir\nDorduncu satir\nBesinci satir";
      const record = makeRecord({
        title,
        images: [photo],
        siteName: "Cok uzun bir site adi ki dokuz yuz alti milimetreye sigmasin diye yazildi",
        createdAt: "2025-03-05T12:00:00",
      });
      const [page] = await pdfLines(
        await buildStatusListPdf([record], settingsWith(), undefined, qrTarget),
      );
      const titles = page?.filter((line) => line.text.endsWith("satir")) ?? [];
      expect(titles.map((line) => line.text)).toEqual([
        "Birinci satir",
        "Ikinci satir",
        "Ucuncu satir",
        "Dorduncu satir",
      ]);
      const baseline = (start: string) =>
        page?.find((line) => line.text.startsWith(start))?.baseline ?? 0;
      expect(baseline("Ilan No:")).toBeCloseTo(56.2, 1);
      expect(baseline("Telefon:") - baseline("Site / Tapu:")).toBeCloseTo(11.6, 1);
      expect(baseline("Yetki No") - baseline("Otopark")).toBeCloseTo(5.8, 1);
      expect(texts(page)).toContain("Kayit: 05 Mart 2025");
      expect(baseline("Portfoy Aciklamasi")).toBeCloseTo(110, 0);
    },
  );
});

describe("saveStatusListPdf", () => {
  function installShell() {
    const invoke = vi.fn(async (command: string, _args?: unknown, _options?: unknown) =>
      command === "plugin:dialog|save" ? "/tmp/l.pdf" : null,
    );
    globals.__VITROVA_SHELL__ = true;
    globals.__VITROVA_IPC__ = { invoke };
    return invoke;
  }

  it("saves under the given name", async () => {
    const invoke = installShell();
    await saveStatusListPdf(
      [makeRecord()],
      settingsWith(),
      undefined,
      "satilik-portfoy-listesi-1-kayit.pdf",
      qrTarget,
    );
    expect(invoke.mock.calls.map(([command]) => command)).toEqual([
      "plugin:dialog|save",
      "plugin:fs|write_file",
    ]);
    expect(invoke.mock.calls[0]?.[1]).toMatchObject({
      options: { defaultPath: "satilik-portfoy-listesi-1-kayit.pdf" },
    });
  });

  it("does nothing for an empty list", async () => {
    const invoke = installShell();
    await expect(
      saveStatusListPdf([], settingsWith(), undefined, "x.pdf", qrTarget),
    ).resolves.toBeUndefined();
    expect(invoke).not.toHaveBeenCalled();
  });

  it("fails as a whole, before any dialog, when a creation time is not a date", async () => {
    const invoke = installShell();
    const records = [makeRecord(), makeRecord({ createdAt: "dun" })];
    await expect(
      saveStatusListPdf(records, settingsWith(), undefined, "x.pdf", qrTarget),
    ).rejects.toThrow(RangeError);
    expect(invoke).not.toHaveBeenCalled();
  });
});
