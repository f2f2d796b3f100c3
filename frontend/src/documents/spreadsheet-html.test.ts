import { describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import { buildExcelHtml } from "./spreadsheet-html";

const qrImage = "data:image/png;base64,iVBORw0KGgo=";
const siteLink = "https://www.doruvan-emlak.example/satilik";

function parsed(html: string): Document {
  return new DOMParser().parseFromString(html, "text/html");
}

function texts(document: Document, selector: string): string[] {
  return [...document.querySelectorAll(selector)].map((element) => element.textContent ?? "");
}

const headers = [
  "İlan No",
  "Taşınmaz Yetki No",
  "EIDS No",
  "Başlık",
  "Durum",
  "Fiyat",
  "Şehir",
  "İlçe",
  "m2",
  "Oda",
  "Banyo",
  "Kat",
  "Site Adı",
  "Tapu Durumu",
  "Müşteri",
  "Telefon",
  "E-posta",
  "Açıklama",
];

describe("the spreadsheet document", () => {
  it("heads three for-sale records with title, count, link and QR, one row each in order", () => {
    const records = ["Bir", "Iki", "Uc"].map((title) => makeRecord({ title, status: "Satilik" }));
    const html = buildExcelHtml(records, "Satilik", qrImage, siteLink);
    const document = parsed(html);

    expect(html.startsWith("<!DOCTYPE html>")).toBe(true);
    expect(document.documentElement.lang).toBe("tr");
    expect(document.querySelector("meta")!.getAttribute("charset")).toBe("utf-8");
    expect(texts(document, ".sheet-header > div > h1")).toEqual(["Satılık Portföy Listesi"]);
    expect(texts(document, ".sheet-header > div > p")).toEqual([
      "Toplam kayıt: 3",
      `Site linki: ${siteLink}`,
    ]);
    expect(document.querySelector(".sheet-header > div > p.site-link")).not.toBeNull();
    const image = document.querySelector(".sheet-header > img")!;
    expect([image.getAttribute("src"), image.getAttribute("alt")]).toEqual([qrImage, "Satılık QR"]);
    expect(texts(document, "table > thead > tr > th")).toEqual(headers);
    expect(document.querySelectorAll("tbody > tr")).toHaveLength(3);
    expect(texts(document, "tbody > tr > td:nth-child(4)")).toEqual(["Bir", "Iki", "Uc"]);
    // The status column shows the stored value, the heading its label.
    expect(texts(document, "tbody > tr > td:nth-child(5)")).toEqual([
      "Satilik",
      "Satilik",
      "Satilik",
    ]);
  });

  it("fills the eighteen cells of a record from its fields, as stored", () => {
    const record = makeRecord({
      listingNo: "A-102",
      propertyAuthorizationNo: "Y-55",
      eidsNo: "E-9",
      title: "Deniz manzarali daire",
      status: "Kiralik",
      price: "25.000 TL",
      city: "Izmir",
      district: "Karsiyaka",
      squareMeters: "120",
      rooms: "3+1",
      bathrooms: "2",
      floor: "4",
      siteName: "Gul Sitesi",
      deedStatus: "Kat mulkiyetli",
      customerName: "Ayse Kaya",
      customerPhone: "0555 000 00 00",
      customerEmail: "ayse@example.com",
      customerNote: "not listed",
      ownerName: "not listed",
      parking: "not listed",
      description: "Genis balkon",
    });
    const document = parsed(buildExcelHtml([record], "Kiralik", qrImage, siteLink));

    expect(texts(document, "h1")).toEqual(["Kiralık Portföy Listesi"]);
    expect(texts(document, "tbody td")).toEqual([
      "A-102",
      "Y-55",
      "E-9",
      "Deniz manzarali daire",
      "Kiralik",
      "25.000 TL",
      "Izmir",
      "Karsiyaka",
      "120",
      "3+1",
      "2",
      "4",
      "Gul Sitesi",
      "Kat mulkiyetli",
      "Ayse Kaya",
      "0555 000 00 00",
      "ayse@example.com",
      "Genis balkon",
    ]);
  });

  it.each([
    {
      case: "an empty field shows a dash",
      field: "eidsNo",
      value: "",
      cell: 3,
      shown: "-",
      raw: "<td>-</td>",
    },
    {
      case: "an ampersand becomes an entity",
      field: "title",
      value: "A & B",
      cell: 4,
      shown: "A & B",
      raw: "<td>A &amp; B</td>",
    },
    {
      case: "markup stays text",
      field: "description",
      value: "<script>x()</script>",
      cell: 18,
      shown: "<script>x()</script>",
      raw: "&lt;script&gt;x()&lt;/script&gt;",
    },
    {
      case: "quotes are escaped",
      field: "siteName",
      value: `"Gul" 'Sitesi'`,
      cell: 13,
      shown: `"Gul" 'Sitesi'`,
      raw: "&quot;Gul&quot; &#39;Sitesi&#39;",
    },
    {
      case: "line breaks are kept",
      field: "description",
      value: "Bir\nIki",
      cell: 18,
      shown: "Bir\nIki",
      raw: "<td>Bir\nIki</td>",
    },
    {
      case: "a long text is not shortened",
      field: "description",
      value: "x".repeat(5000),
      cell: 18,
      shown: "x".repeat(5000),
      raw: "x".repeat(5000),
    },
  ] as const)("$case", ({ field, value, cell, shown, raw }) => {
    const html = buildExcelHtml([makeRecord({ [field]: value })], "Satilik", qrImage, siteLink);
    const document = parsed(html);

    expect(texts(document, `tbody td:nth-child(${cell})`)).toEqual([shown]);
    expect(html).toContain(raw);
    expect(document.querySelectorAll("script")).toHaveLength(0);
  });

  it("escapes the site link and writes the QR image's address unchanged", () => {
    const link = `https://example.com/?a=1&b="2"`;
    const html = buildExcelHtml([makeRecord()], "Satilik", qrImage, link);

    expect(html).toContain("Site linki: https://example.com/?a=1&amp;b=&quot;2&quot;</p>");
    expect(html).toContain(`src="${qrImage}"`);
  });

  it("carries the sheet's style rules, one a line", () => {
    const style = parsed(buildExcelHtml([], "Satilik", qrImage, siteLink)).querySelector("style")!;
    const rules = style
      .textContent!.trim()
      .split("\n")
      .map((line) => /^(.+?) \{ (.+) \}$/.exec(line)?.slice(1) ?? line);

    expect(rules).toEqual([
      ["body", "font-family: Calibri, Arial, sans-serif; font-size: 12pt; color: #1c2632;"],
      [
        ".sheet-header",
        "display: flex; align-items: center; justify-content: space-between; margin-bottom: 18px;",
      ],
      [".sheet-header h1", "margin: 0 0 8px; font-size: 18pt;"],
      [".sheet-header p", "margin: 0 0 6px;"],
      [".sheet-header img", "width: 110px; height: 110px; object-fit: contain;"],
      ["table", "width: 100%; border-collapse: collapse;"],
      ["th, td", "border: 1px solid #d8d3cb; padding: 8px; vertical-align: top;"],
      ["th", "background: #f3ede4; font-weight: 700; text-align: left;"],
      ["tr:nth-child(even) td", "background: #fbf8f2;"],
      [".site-link", "color: #8b5e3c; font-weight: 700;"],
    ]);
  });
});
