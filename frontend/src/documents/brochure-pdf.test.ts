import { describe, expect, it } from "vitest";

import type { PropertyRecord } from "../records/property-record";
import { defaultRecordQrUrl } from "../records/build-settings";
import type { CompanySettings } from "../records/company-settings";
import { defaultSettings } from "../records/company-settings";
import { makeRecord } from "../testing/record-fixtures";
import { buildBrochurePdf } from "./brochure-pdf";
import type { PdfLine } from "../testing/pdf-inspection";
import { filledRects, hasPdftotext, pdfLines, placedPictures } from "../testing/pdf-inspection";
import { emptyCustomerDetails } from "../records/pdf-request";
import { placeholderImage } from "../records/placeholder-image";
import { pngDataUrl } from "../testing/png-fixture";
import { qrDataUrl } from "./qr-code";

const pdftotext = await hasPdftotext();
const photo = await pngDataUrl(40, 30);

function settingsWith(overrides: Partial<CompanySettings> = {}): CompanySettings {
  return { ...defaultSettings(), ...overrides };
}

async function linesOf(
  record: PropertyRecord,
  settings = settingsWith(),
  details = undefined as Parameters<typeof buildBrochurePdf>[2] | undefined,
) {
  return pdfLines(await buildBrochurePdf(record, settings, details));
}

function texts(page: PdfLine[] | undefined): string[] {
  return (page ?? []).map((line) => line.text);
}

function lineStarting(page: PdfLine[] | undefined, start: string): PdfLine | undefined {
  return page?.find((line) => line.text.startsWith(start));
}

describe("buildBrochurePdf", () => {
  it.skipIf(!pdftotext)(
    "without photos: the cover with the preview panel and the description page",
    async () => {
      const pages = await linesOf(
        makeRecord({ title: "Bahceli Ev", images: [], description: "" }),
        settingsWith({ companyName: "", consultantName: "", phone: "", email: "" }),
      );
      expect(pages).toHaveLength(2);
      const [cover, description] = pages;
      expect(texts(cover).slice(0, 3)).toEqual(["Vitrova", "Gorsel Onizleme", "Bahceli Ev"]);
      expect(lineStarting(cover, "Vitrova")?.x).toBeCloseTo(16, 0);
      // The contact line is left out: nothing else sits in the header band.
      expect(cover?.filter((line) => line.baseline < 46)).toHaveLength(1);
      expect(texts(description)).toEqual([
        "Portfoy Aciklamasi",
        "Bu portfoy icin aciklama eklenmedi.",
      ]);
    },
  );

  it.skipIf(!pdftotext)(
    "gives each further photo a page headed with its place in the list",
    async () => {
      const doc = await buildBrochurePdf(
        makeRecord({
          title: "Villa",
          images: [photo, photo, photo, photo, photo],
          city: "Izmir",
          district: "Urla",
          price: "5 TL",
        }),
        settingsWith(),
      );
      const pages = await pdfLines(doc);
      expect(pages).toHaveLength(6);
      expect(pages.slice(2).map((page) => texts(page))).toEqual(
        [2, 3, 4, 5].map((k) => [`Villa - Gorsel ${k}`, "Izmir / Urla - 5 TL"]),
      );
      const pictures = placedPictures(doc);
      // One QR image per page: at the top of the cover, in the footer after it.
      const qrs = pictures.filter((picture) => picture.width === picture.height);
      expect(
        qrs.map(({ page, x, y, width }) => [page, Math.round(x), Math.round(y), Math.round(width)]),
      ).toEqual([[1, 176, 12, 18], ...[2, 3, 4, 5, 6].map((page) => [page, 176, 281, 16])]);
      // Photos 40 × 30 px fill the 174 × 206 mm box across its width.
      const photoOnPage3 = pictures.find(
        (picture) => picture.page === 3 && picture.width !== picture.height,
      );
      expect(photoOnPage3?.width).toBeCloseTo(174, 3);
      expect(photoOnPage3?.y).toBeCloseTo(38 + (206 - 130.5) / 2, 3);
    },
  );

  it.skipIf(!pdftotext)(
    "puts the company name beside a logo, and shows an SVG logo as the panel",
    async () => {
      const withPhotoLogo = await linesOf(
        makeRecord(),
        settingsWith({
          logo: photo,
          companyName: "Ege Emlak",
          consultantName: "Ali",
          phone: "0232",
          email: "",
        }),
      );
      expect(lineStarting(withPhotoLogo[0], "Ege Emlak")?.x).toBeCloseTo(44, 0);
      expect(lineStarting(withPhotoLogo[0], "Ali")?.text).toBe("Ali | 0232");
      expect(lineStarting(withPhotoLogo[0], "Ali")?.baseline).toBeCloseTo(30, 0);

      const svgLogo = await linesOf(
        makeRecord({ images: [photo] }),
        settingsWith({ logo: placeholderImage("x", "#000"), companyName: "Ege" }),
      );
      const panel = lineStarting(svgLogo[0], "Gorsel Onizleme");
      expect(panel?.x).toBeCloseTo(24, 0);
      expect(panel?.baseline).toBeCloseTo(28, 0);
    },
  );

  it.skipIf(!pdftotext)(
    "prints the first three title lines and starts the details below them",
    async () => {
      const title = Array.from({ length: 5 }, (_, i) => `Satir${i + 1} ${"genis ".repeat(8)}`).join(
        "\n",
      );
      const [cover] = await linesOf(
        makeRecord({ title, images: [photo], status: "Kiralik", squareMeters: "", price: "" }),
      );
      const titleLines = cover?.filter((line) => line.text.startsWith("Satir")) ?? [];
      expect(titleLines.map((line) => line.text.slice(0, 6))).toEqual([
        "Satir1",
        "Satir2",
        "Satir3",
      ]);
      const details = cover?.filter((line) => line.baseline > 170) ?? [];
      expect(details.map((line) => line.text)).toEqual([
        "Ilan No: L-" + details[0]?.text.split("L-")[1],
        "Lokasyon: Izmir / Bornova",
        "Fiyat:",
        "m2: - Oda: - Banyo: - Kat: -",
        "Otopark: - Asansor: - Isitma: -",
        "Yetki No: - EIDS No: -",
        "Site: - Tapu: -",
      ]);
      expect(details[0]?.text).toMatch(/Durum: Kiralik$/);
      expect(details.map((line) => Number(line.baseline.toFixed(1)))).toEqual([
        176, 184.5, 193, 201.5, 210, 218.5, 227,
      ]);
    },
  );

  it.skipIf(!pdftotext)(
    "prints the customer box from the details, or from the record without details",
    async () => {
      const stored = makeRecord({
        images: [photo],
        customerName: "Ayse",
        customerPhone: "0555",
        customerEmail: "",
        customerNote: "aksam ara",
      });
      const own = await linesOf(stored);
      expect(texts(own[0]).slice(-2)).toEqual(["Musteri: Ayse", "0555 | aksam ara"]);

      const cleared = await linesOf(stored, settingsWith(), emptyCustomerDetails());
      expect(texts(cleared[0]).some((text) => text.startsWith("Musteri"))).toBe(false);

      const noteOnly = await linesOf(stored, settingsWith(), {
        ...emptyCustomerDetails(),
        customerNote: "  sadece not ",
      });
      const box = noteOnly[0]?.slice(-2);
      expect(texts(box)).toEqual(["Musteri: -", "sadece not"]);
      expect(box?.map((line) => Math.round(line.baseline))).toEqual([270, 276]);
    },
  );

  it.skipIf(!pdftotext)("keeps the description to its first 24 lines", async () => {
    const description = Array.from({ length: 30 }, (_, i) => `Satir ${i + 1}`).join("\n");
    const [, page] = await linesOf(makeRecord({ description }));
    expect(texts(page).slice(1)).toEqual(Array.from({ length: 24 }, (_, i) => `Satir ${i + 1}`));
    expect((page?.[2]?.baseline ?? 0) - (page?.[1]?.baseline ?? 0)).toBeCloseTo(
      (13.5 * 1.45 * 25.4) / 72,
      1,
    );
  });

  it.each([
    ["corporate", "#abc", [245, 242, 236], [170, 187, 204], 46],
    ["luxury", "#abc", [247, 241, 228], [40, 31, 24], 46],
    ["minimal", "#abc", [255, 255, 255], [248, 248, 248], 46],
    ["quick", "#abc", [239, 248, 244], [15, 95, 75], 34],
    ["nonesuch", "", [245, 242, 236], [28, 38, 50], 46],
  ])(
    "theme %j: page and header band colours, band height",
    async (pdfTheme, brandColor, surface, brand, band) => {
      const doc = await buildBrochurePdf(makeRecord(), settingsWith({ pdfTheme, brandColor }));
      const [page, header] = filledRects(doc, 1);
      const near = (color: number[] | undefined, expected: number[]) =>
        expected.forEach((value, i) =>
          expect(Math.abs((color?.[i] ?? -9) - value)).toBeLessThanOrEqual(1.5),
        );
      near(page?.color, surface);
      expect(page?.height).toBeCloseTo(297, 3);
      near(header?.color, brand);
      expect(header?.height).toBeCloseTo(band, 3);
      near(filledRects(doc, 2)[0]?.color, [249, 246, 241]);
    },
  );

  it("encodes the record QR target, or the built-in default when it is empty", async () => {
    const doc = await buildBrochurePdf(makeRecord(), settingsWith({ recordQrUrl: "" }));
    const expected = await buildBrochurePdf(
      makeRecord(),
      settingsWith({ recordQrUrl: defaultRecordQrUrl }),
    );
    const qrImage = (d: typeof doc) =>
      d.output().match(/\/Subtype \/Image[\s\S]*?stream\r?\n([\s\S]*?)endstream/)?.[1];
    expect(qrImage(doc)).toBe(qrImage(expected));
    const other = await buildBrochurePdf(
      makeRecord(),
      settingsWith({ recordQrUrl: "https://baska.example/" }),
    );
    expect(qrImage(other)).not.toBe(qrImage(doc));
    expect(await qrDataUrl(defaultRecordQrUrl)).toMatch(/^data:image\/png;base64,/);
  });

  it("fails when a photo cannot be placed at all", async () => {
    await expect(
      buildBrochurePdf(makeRecord({ images: ["data:image/png;base64,AAAA"] }), settingsWith()),
    ).rejects.toThrow();
  });
});
