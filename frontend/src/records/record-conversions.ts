import { isObject } from "../lib/is-object";
import type { PropertyRecord, PropertyStatus } from "./property-record";
import { migratedColumnNames, recordColumns } from "./record-columns";

/** Text fields that the conversions copy as they are (all but status, images and the two times). */
type PlainTextField = Exclude<
  keyof PropertyRecord,
  "status" | "images" | "createdAt" | "updatedAt"
>;

const plainTextColumns = recordColumns.filter(
  (column): column is typeof column & { field: PlainTextField } =>
    !["status", "images", "createdAt", "updatedAt"].includes(column.field),
);

const migratedFields = new Set(
  recordColumns
    .filter((column) => migratedColumnNames.includes(column.column))
    .map((column) => column.field),
);

/** A stored value as text: text stays, a number gives its decimal text, anything else is empty. */
function textOf(value: unknown): string {
  if (typeof value === "string") return value;
  if (typeof value === "number" || typeof value === "bigint") return String(value);
  return "";
}

function statusOf(value: unknown): PropertyStatus {
  return value === "Kiralik" ? "Kiralik" : "Satilik";
}

/** The photo list as JSON text: an array of strings, no spaces added. */
export function serializeImages(images: readonly string[]): string {
  return JSON.stringify(images);
}

/** What a JSON string's text holds only escaped, and the escape mark itself. */
// eslint-disable-next-line no-control-regex -- JSON holds these characters only escaped
const escapeOrControl = /[\\\u0000-\u001f]/;

/**
 * The photo list as serializeImages writes it, `["…","…"]` with no escape in it, cut at its quotes
 * instead of parsed: the texts are parts of the stored text then, not copies of it, which for a
 * portfolio of photos spares copying hundreds of megabytes. The quotes are found by indexOf, many
 * times faster on long texts than split. Null when the text has another form.
 */
function plainImageList(text: string): string[] | null {
  if (text.length < 4 || !text.startsWith('["') || !text.endsWith('"]')) return null;
  if (escapeOrControl.test(text)) return null;
  const items: string[] = [];
  const last = text.length - 2;
  for (let from = 2; ;) {
    const quote = text.indexOf('"', from);
    if (quote === last) {
      items.push(text.slice(from, last));
      return items;
    }
    if (quote < 0 || quote > last || !text.startsWith('","', quote)) return null;
    items.push(text.slice(from, quote));
    from = quote + 3;
  }
}

/**
 * Photo list from stored JSON text, in its order. Not text, not JSON or not an array gives an empty
 * list; items that are not strings are dropped.
 */
export function parseImagesJson(value: unknown): string[] {
  if (typeof value !== "string") return [];
  const plain = plainImageList(value);
  if (plain) return plain;
  try {
    const parsed: unknown = JSON.parse(value);
    return Array.isArray(parsed)
      ? parsed.filter((item): item is string => typeof item === "string")
      : [];
  } catch {
    return [];
  }
}

/**
 * A row of the select statement as a record. NULL or a missing column reads as empty text; only the
 * exact status "Kiralik" is for rent; a NULL or empty `updated_at` leaves `updatedAt` absent.
 */
export function rowToRecord(row: Record<string, unknown>): PropertyRecord {
  const record = {} as PropertyRecord;
  for (const { field, column } of plainTextColumns) record[field] = textOf(row[column]);
  record.status = statusOf(row.status);
  record.images = parseImagesJson(row.images_json);
  record.createdAt =
    row.created_at === null || row.created_at === undefined
      ? new Date().toISOString()
      : textOf(row.created_at);
  const updatedAt = textOf(row.updated_at);
  if (updatedAt !== "") record.updatedAt = updatedAt;
  return record;
}

/**
 * An item of the stored fallback list as a record: missing text fields read as empty text, a missing
 * `id` gets a new UUID, a missing `createdAt` the current time. Throws when the item is not an object.
 */
export function normalizeStoredRecord(item: unknown): PropertyRecord {
  if (!isObject(item)) throw new TypeError("stored record is not an object");
  const record = {} as PropertyRecord;
  for (const { field } of plainTextColumns) record[field] = textOf(item[field]);
  if (record.id === "") record.id = crypto.randomUUID();
  record.status = statusOf(item.status);
  record.images = Array.isArray(item.images)
    ? item.images.filter((image): image is string => typeof image === "string")
    : [];
  record.createdAt = typeof item.createdAt === "string" ? item.createdAt : new Date().toISOString();
  if (typeof item.updatedAt === "string") record.updatedAt = item.updatedAt;
  return record;
}

/** The upsert statement's thirty values in column order: photos as JSON text, absent times as NULL. */
export function recordValues(record: PropertyRecord): unknown[] {
  return recordColumns.map(({ field }) => {
    const value: unknown = record[field];
    if (field === "images") return serializeImages(Array.isArray(value) ? value : []);
    if (value === undefined) return migratedFields.has(field) ? "" : null;
    return value;
  });
}

/** A copy of the record with exactly its thirty fields in order, as the fallback list stores it. */
export function storedItem(record: PropertyRecord): PropertyRecord {
  const item = {} as Record<string, unknown>;
  for (const { field } of recordColumns) {
    const value: unknown = record[field];
    item[field] = Array.isArray(value) ? [...value] : value;
  }
  return item as unknown as PropertyRecord;
}
