import type { PropertyRecord } from "../records/property-record";
import type { CompanySettings } from "../records/company-settings";
import { orDash } from "./brochure-lines";
import { formatDateTr } from "../lib/format-date-tr";

/**
 * The ten detail lines of a record page of the portfolio list, in order. The phone is the record's
 * customer phone, else the company phone, else "-". Throws when `createdAt` is not a date.
 */
export function statusListDetailLines(
  record: PropertyRecord,
  settings: Pick<CompanySettings, "phone">,
): string[] {
  const r = record;
  return [
    `Ilan No: ${r.listingNo}`,
    `Durum: ${r.status}`,
    `Lokasyon: ${r.city} / ${r.district}`,
    `Fiyat: ${r.price}`,
    `m2 / Oda / Banyo / Kat: ${orDash(r.squareMeters)} / ${orDash(r.rooms)} / ${orDash(r.bathrooms)} / ${orDash(r.floor)}`,
    `Otopark / Asansor / Isitma: ${orDash(r.parking)} / ${orDash(r.elevator)} / ${orDash(r.heating)}`,
    `Yetki No / EIDS No: ${orDash(r.propertyAuthorizationNo)} / ${orDash(r.eidsNo)}`,
    `Site / Tapu: ${orDash(r.siteName)} / ${orDash(r.deedStatus)}`,
    `Telefon: ${r.customerPhone || settings.phone || "-"}`,
    `Kayit: ${formatDateTr(r.createdAt)}`,
  ];
}

/** A record's photos 2 to n in groups of four, one group per photo page; the last may be smaller. */
export function photoPageGroups(photos: string[]): string[][] {
  const groups: string[][] = [];
  for (let start = 1; start < photos.length; start += 4)
    groups.push(photos.slice(start, start + 4));
  return groups;
}
