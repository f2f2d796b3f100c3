import type { PropertyRecord } from "../records/property-record";
import { normalizeStoredRecord } from "../records/record-conversions";
import type { CompanySettings } from "../records/company-settings";
import { isObject } from "../lib/is-object";
import { textOrEmpty } from "../lib/text-or-empty";
import { answerFailure, expectOk } from "./api-answer";
import type { SessionSource } from "./api-request";
import { apiCall } from "./api-request";
import { buildDesktopExport } from "./desktop-export";

export const uploadFailedMessage = "Resim storage alanina yuklenemedi.";
export const pushFailedMessage = "Kayit ortak API uzerinde kaydedilemedi.";
export const removeFailedMessage = "Kayit ortak API uzerinden silinemedi.";
export const fetchFailedMessage = "Ortak API kayitlari alinamadi.";
export const exportFailedMessage = "Ortak API senkronu basarisiz oldu.";

function postJson(value: unknown) {
  return { method: "POST", body: JSON.stringify(value) };
}

/** The server's URL for a photo beginning exactly with "data:image/"; any other text comes back as is. */
export async function uploadImage(source: SessionSource, photo: string): Promise<string> {
  if (!photo.startsWith("data:image/")) return photo;
  const answer = await apiCall(source, "/uploads/image", postJson({ dataUrl: photo }));
  const body = expectOk(answer, uploadFailedMessage);
  const url = isObject(body.file) ? textOrEmpty(body.file.url) : "";
  if (!url) throw answerFailure(body, uploadFailedMessage);
  return url;
}

/** A copy of the record with its photos uploaded one after another; the first failure ends it. */
export async function uploadRecordImages(
  source: SessionSource,
  record: PropertyRecord,
): Promise<PropertyRecord> {
  const images: string[] = [];
  for (const photo of record.images) images.push(await uploadImage(source, photo));
  return { ...record, images };
}

/**
 * Sends one record with its photos uploaded; resolves with the record as the server stored it, read
 * by the conversion stored records go through (a missing or odd field reads as a stored record would
 * hold it). A copy that is not an object, or not of the record sent, fails like a refusal.
 */
export async function pushRecord(
  source: SessionSource,
  record: PropertyRecord,
): Promise<PropertyRecord> {
  const uploaded = await uploadRecordImages(source, record);
  const body = expectOk(
    await apiCall(source, "/properties", postJson({ record: uploaded })),
    pushFailedMessage,
  );
  if (!isObject(body.record)) throw answerFailure(body, pushFailedMessage);
  const copy = normalizeStoredRecord(body.record);
  if (copy.id !== record.id) throw answerFailure(body, pushFailedMessage);
  return copy;
}

/** Removes the record of this `id` on the server; the answer must be OK and JSON. */
export async function deleteRemoteRecord(source: SessionSource, id: string): Promise<void> {
  const answer = await apiCall(source, `/properties/${encodeURIComponent(id)}`, {
    method: "DELETE",
  });
  expectOk(answer, removeFailedMessage);
}

/**
 * Every record the server holds, in its order, each read by the conversion stored records go through;
 * a `records` value that is not a list is empty. An entry that is not an object with a text
 * `listingNo` fails the whole fetch with a TypeError, since it cannot be merged.
 */
export async function fetchRemoteRecords(source: SessionSource): Promise<PropertyRecord[]> {
  const body = expectOk(await apiCall(source, "/properties"), fetchFailedMessage);
  if (!Array.isArray(body.records)) return [];
  return body.records.map((entry: unknown) => {
    if (!isObject(entry) || typeof entry.listingNo !== "string") {
      throw new TypeError("record without a text listingNo");
    }
    return normalizeStoredRecord(entry);
  });
}

/**
 * Sends all records with their photos uploaded, record by record, then the export; resolves with the
 * number the server reports as taken, or the number of records sent when it reports none.
 */
export async function sendDesktopExport(
  source: SessionSource,
  records: readonly PropertyRecord[],
  settings: CompanySettings,
): Promise<number> {
  const uploaded: PropertyRecord[] = [];
  for (const record of records) uploaded.push(await uploadRecordImages(source, record));
  const answer = await apiCall(source, "/sync/desktop-export", {
    method: "POST",
    body: buildDesktopExport(uploaded, settings),
  });
  const body = expectOk(answer, exportFailedMessage);
  return typeof body.imported === "number" ? body.imported : records.length;
}
