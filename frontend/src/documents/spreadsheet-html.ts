import type { PropertyRecord, PropertyStatus } from "../records/property-record";
import { statusLabel } from "../records/status-rules";
import { escapeHtml } from "../lib/escape-html";

type TextField = {
  [Key in keyof PropertyRecord]-?: PropertyRecord[Key] extends string ? Key : never;
}[keyof PropertyRecord];

/** The columns of the list, in order: header text and the record field each cell shows. */
export const spreadsheetColumns: ReadonlyArray<{ header: string; field: TextField }> = [
  { header: "İlan No", field: "listingNo" },
  { header: "Taşınmaz Yetki No", field: "propertyAuthorizationNo" },
  { header: "EIDS No", field: "eidsNo" },
  { header: "Başlık", field: "title" },
  { header: "Durum", field: "status" },
  { header: "Fiyat", field: "price" },
  { header: "Şehir", field: "city" },
  { header: "İlçe", field: "district" },
  { header: "m2", field: "squareMeters" },
  { header: "Oda", field: "rooms" },
  { header: "Banyo", field: "bathrooms" },
  { header: "Kat", field: "floor" },
  { header: "Site Adı", field: "siteName" },
  { header: "Tapu Durumu", field: "deedStatus" },
  { header: "Müşteri", field: "customerName" },
  { header: "Telefon", field: "customerPhone" },
  { header: "E-posta", field: "customerEmail" },
  { header: "Açıklama", field: "description" },
];

const styleRules = [
  "body { font-family: Calibri, Arial, sans-serif; font-size: 12pt; color: #1c2632; }",
  ".sheet-header { display: flex; align-items: center; justify-content: space-between; margin-bottom: 18px; }",
  ".sheet-header h1 { margin: 0 0 8px; font-size: 18pt; }",
  ".sheet-header p { margin: 0 0 6px; }",
  ".sheet-header img { width: 110px; height: 110px; object-fit: contain; }",
  "table { width: 100%; border-collapse: collapse; }",
  "th, td { border: 1px solid #d8d3cb; padding: 8px; vertical-align: top; }",
  "th { background: #f3ede4; font-weight: 700; text-align: left; }",
  "tr:nth-child(even) td { background: #fbf8f2; }",
  ".site-link { color: #8b5e3c; font-weight: 700; }",
];

function cellText(value: string): string {
  return escapeHtml(value === "" ? "-" : value);
}

function recordRow(record: PropertyRecord): string {
  const cells = spreadsheetColumns.map(({ field }) => `<td>${cellText(record[field])}</td>`);
  return `<tr>${cells.join("")}</tr>`;
}

/**
 * The spreadsheet list of `records` (all of one status, in the order given) as an HTML document that
 * spreadsheet applications open: a header with title, count, site link and QR image, then one table
 * row per record. Every text is escaped; cell texts keep their full length and line breaks; an empty
 * field shows "-". `qrDataUrl` goes into the image's src unchanged.
 */
export function buildExcelHtml(
  records: PropertyRecord[],
  status: PropertyStatus,
  qrDataUrl: string,
  siteLink: string,
): string {
  const label = statusLabel(status);
  const headers = spreadsheetColumns.map(({ header }) => `<th>${header}</th>`).join("");
  return [
    "<!DOCTYPE html>",
    '<html lang="tr">',
    "<head>",
    '<meta charset="utf-8">',
    `<style>\n${styleRules.join("\n")}\n</style>`,
    "</head>",
    "<body>",
    '<div class="sheet-header">',
    "<div>",
    `<h1>${label} Portföy Listesi</h1>`,
    `<p>Toplam kayıt: ${records.length}</p>`,
    `<p class="site-link">Site linki: ${escapeHtml(siteLink)}</p>`,
    "</div>",
    `<img src="${qrDataUrl}" alt="${label} QR">`,
    "</div>",
    "<table>",
    `<thead><tr>${headers}</tr></thead>`,
    `<tbody>${records.map(recordRow).join("\n")}</tbody>`,
    "</table>",
    "</body>",
    "</html>",
  ].join("\n");
}
