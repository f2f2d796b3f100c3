import { describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import { brochureDetailLines, brochureFileName, companyContactLine } from "./brochure-lines";
import { applyCustomerDetails } from "./customer-details";
import { formatDateTr } from "../lib/format-date-tr";
import { imageFormatOf } from "./image-format";
import { slugify } from "./slugify";
import { photoPageGroups, statusListDetailLines } from "./status-list-lines";

describe("slugify", () => {
  it.each([
    ["Satılık 3+1 Daire", "sat-l-k-3-1-daire"],
    ["İZMİR Merkez", "izmir-merkez"],
    ["KIRALIK", "k-ral-k"],
    ["", ""],
    ["--A-102--", "a-102"],
    ["ÇŞĞ", ""],
  ])("%j gives %j", (text, slug) => {
    expect(slugify(text)).toBe(slug);
  });

  it.each([
    [{ listingNo: "A-102", title: "Satılık Daire" }, "a-102-sat-l-k-daire.pdf"],
    [{ listingNo: "", title: "" }, "-.pdf"],
  ])("names the brochure of %j %j", (record, name) => {
    expect(brochureFileName(record)).toBe(name);
  });
});

describe("formatDateTr", () => {
  it.each([
    ["2025-03-05T12:00:00", "05 Mart 2025"],
    ["2025-08-31T12:00:00", "31 Ağustos 2025"],
    ["2024-12-01T00:00:00", "01 Aralık 2024"],
    ["2025-02-09", "09 Şubat 2025"],
  ])("%j gives %j", (time, text) => {
    expect(formatDateTr(time)).toBe(text);
  });

  it("fails on a text that is not a date", () => {
    expect(() => formatDateTr("dun")).toThrow(RangeError);
    expect(() => formatDateTr("")).toThrow(RangeError);
  });
});

describe("imageFormatOf", () => {
  it.each([
    ["data:image/png;base64,AA", "PNG"],
    ["data:image/webp;base64,AA", "WEBP"],
    ["data:image/svg+xml;charset=UTF-8,%3Csvg", "SVG"],
    ["data:image/jpeg;base64,AA", "JPEG"],
    ["data:image/gif;base64,AA", "JPEG"],
    ["data:image/PNG;base64,AA", "JPEG"],
    ["https://example.test/a.png", "JPEG"],
  ])("%j is %s", (picture, kind) => {
    expect(imageFormatOf(picture)).toBe(kind);
  });
});

describe("applyCustomerDetails", () => {
  const record = makeRecord({
    customerName: "Ayse",
    customerPhone: "0555",
    customerEmail: "a@b.test",
    customerNote: "not",
  });

  it("without details prints the record itself", () => {
    expect(applyCustomerDetails(record)).toBe(record);
  });

  it("with details prints a copy with them trimmed, empty ones included", () => {
    const copy = applyCustomerDetails(record, {
      customerName: "  Mehmet ",
      customerPhone: "",
      customerEmail: "\tm@c.test\n",
      customerNote: " ",
    });
    expect(copy).toEqual({
      ...record,
      customerName: "Mehmet",
      customerPhone: "",
      customerEmail: "m@c.test",
      customerNote: "",
    });
    expect(record.customerName).toBe("Ayse");
  });
});

describe("detail lines", () => {
  const record = makeRecord({
    listingNo: "A-1",
    status: "Kiralik",
    city: "Izmir",
    district: "Konak",
    price: "",
    squareMeters: "",
    rooms: "3+1",
    eidsNo: "E9",
    customerPhone: "",
    createdAt: "2025-03-05T12:00:00",
  });

  it("brochure: seven lines, status as stored, empty fields as - where marked", () => {
    expect(brochureDetailLines(record)).toEqual([
      "Ilan No: A-1   Durum: Kiralik",
      "Lokasyon: Izmir / Konak",
      "Fiyat: ",
      "m2: -   Oda: 3+1   Banyo: -   Kat: -",
      "Otopark: -   Asansor: -   Isitma: -",
      "Yetki No: -   EIDS No: E9",
      "Site: -   Tapu: -",
    ]);
  });

  it("portfolio list: ten lines, the phone falling back to the company's, then -", () => {
    const lines = statusListDetailLines(record, { phone: "0232 111" });
    expect(lines).toEqual([
      "Ilan No: A-1",
      "Durum: Kiralik",
      "Lokasyon: Izmir / Konak",
      "Fiyat: ",
      "m2 / Oda / Banyo / Kat: - / 3+1 / - / -",
      "Otopark / Asansor / Isitma: - / - / -",
      "Yetki No / EIDS No: - / E9",
      "Site / Tapu: - / -",
      "Telefon: 0232 111",
      "Kayit: 05 Mart 2025",
    ]);
    expect(statusListDetailLines(record, { phone: "" })[8]).toBe("Telefon: -");
    expect(statusListDetailLines({ ...record, customerPhone: "0555" }, { phone: "1" })[8]).toBe(
      "Telefon: 0555",
    );
  });

  it.each([
    [{ consultantName: "Ali", phone: "0232", email: "a@b.test" }, "Ali  |  0232  |  a@b.test"],
    [{ consultantName: "", phone: "0232", email: "" }, "0232"],
    [{ consultantName: "", phone: "", email: "" }, ""],
  ])("company contact line of %j", (settings, line) => {
    expect(companyContactLine(settings)).toBe(line);
  });

  it.each([
    [1, []],
    [5, [[2, 3, 4, 5]]],
    [6, [[2, 3, 4, 5], [6]]],
    [10, [[2, 3, 4, 5], [6, 7, 8, 9], [10]]],
  ])("%d photos give the photo pages %j", (count, groups) => {
    const photos = Array.from({ length: count }, (_, index) => String(index + 1));
    expect(photoPageGroups(photos)).toEqual(groups.map((group) => group.map(String)));
  });
});
