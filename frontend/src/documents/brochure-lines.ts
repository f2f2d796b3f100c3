import type { PropertyRecord } from "../records/property-record";
import type { CompanySettings } from "../records/company-settings";
import { slugify } from "./slugify";

/** The field, or "-" when it is empty. */
export function orDash(value: string): string {
  return value === "" ? "-" : value;
}

/** The seven detail lines of a brochure's cover, in order; the status as stored. */
export function brochureDetailLines(record: PropertyRecord): string[] {
  const r = record;
  return [
    `Ilan No: ${r.listingNo}   Durum: ${r.status}`,
    `Lokasyon: ${r.city} / ${r.district}`,
    `Fiyat: ${r.price}`,
    `m2: ${orDash(r.squareMeters)}   Oda: ${orDash(r.rooms)}   Banyo: ${orDash(r.bathrooms)}   Kat: ${orDash(r.floor)}`,
    `Otopark: ${orDash(r.parking)}   Asansor: ${orDash(r.elevator)}   Isitma: ${orDash(r.heating)}`,
    `Yetki No: ${orDash(r.propertyAuthorizationNo)}   EIDS No: ${orDash(r.eidsNo)}`,
    `Site: ${orDash(r.siteName)}   Tapu: ${orDash(r.deedStatus)}`,
  ];
}

/** The description as printed: the record's own, or a line saying it has none. */
export function printedDescription(record: PropertyRecord): string {
  return record.description || "Bu portfoy icin aciklama eklenmedi.";
}

/** Consultant, phone and e-mail of the settings, the empty ones left out, joined by "  |  ". */
export function companyContactLine(
  settings: Pick<CompanySettings, "consultantName" | "phone" | "email">,
): string {
  return [settings.consultantName, settings.phone, settings.email]
    .filter((part) => part !== "")
    .join("  |  ");
}

/** True when the printed copy holds any of the four customer fields. */
export function hasCustomerDetails(record: PropertyRecord): boolean {
  return [
    record.customerName,
    record.customerPhone,
    record.customerEmail,
    record.customerNote,
  ].some((field) => field !== "");
}

/** The customer's phone, e-mail and note, the empty ones left out, joined by " | ". */
export function customerContactLine(record: PropertyRecord): string {
  return [record.customerPhone, record.customerEmail, record.customerNote]
    .filter((part) => part !== "")
    .join(" | ");
}

/** "a-102-sat-l-k-daire.pdf" for the listing number A-102 and the title Satılık Daire. */
export function brochureFileName(record: Pick<PropertyRecord, "listingNo" | "title">): string {
  return `${slugify(record.listingNo)}-${slugify(record.title)}.pdf`;
}
