import type { PropertyRecord } from "./property-record";

export interface RecordColumn {
  field: keyof PropertyRecord;
  column: string;
  /** The column's definition exactly as the create statement writes it. */
  definition: string;
}

/** The thirty fields in their fixed order, which is the column order of every statement. */
export const recordColumns: readonly RecordColumn[] = [
  { field: "id", column: "id", definition: "id TEXT PRIMARY KEY" },
  { field: "listingNo", column: "listing_no", definition: "listing_no TEXT NOT NULL" },
  {
    field: "propertyAuthorizationNo",
    column: "property_authorization_no",
    definition: "property_authorization_no TEXT NOT NULL DEFAULT ''",
  },
  { field: "eidsNo", column: "eids_no", definition: "eids_no TEXT NOT NULL DEFAULT ''" },
  { field: "title", column: "title", definition: "title TEXT NOT NULL" },
  { field: "price", column: "price", definition: "price TEXT NOT NULL" },
  { field: "city", column: "city", definition: "city TEXT NOT NULL" },
  { field: "district", column: "district", definition: "district TEXT NOT NULL" },
  { field: "status", column: "status", definition: "status TEXT NOT NULL" },
  {
    field: "squareMeters",
    column: "square_meters",
    definition: "square_meters TEXT NOT NULL DEFAULT ''",
  },
  { field: "rooms", column: "rooms", definition: "rooms TEXT NOT NULL DEFAULT ''" },
  { field: "bathrooms", column: "bathrooms", definition: "bathrooms TEXT NOT NULL DEFAULT ''" },
  { field: "floor", column: "floor", definition: "floor TEXT NOT NULL DEFAULT ''" },
  { field: "parking", column: "parking", definition: "parking TEXT NOT NULL DEFAULT ''" },
  { field: "elevator", column: "elevator", definition: "elevator TEXT NOT NULL DEFAULT ''" },
  { field: "heating", column: "heating", definition: "heating TEXT NOT NULL DEFAULT ''" },
  { field: "siteName", column: "site_name", definition: "site_name TEXT NOT NULL DEFAULT ''" },
  {
    field: "deedStatus",
    column: "deed_status",
    definition: "deed_status TEXT NOT NULL DEFAULT ''",
  },
  { field: "ownerName", column: "owner_name", definition: "owner_name TEXT NOT NULL DEFAULT ''" },
  {
    field: "ownerPhone",
    column: "owner_phone",
    definition: "owner_phone TEXT NOT NULL DEFAULT ''",
  },
  {
    field: "ownerEmail",
    column: "owner_email",
    definition: "owner_email TEXT NOT NULL DEFAULT ''",
  },
  { field: "ownerNote", column: "owner_note", definition: "owner_note TEXT NOT NULL DEFAULT ''" },
  {
    field: "customerName",
    column: "customer_name",
    definition: "customer_name TEXT NOT NULL DEFAULT ''",
  },
  {
    field: "customerPhone",
    column: "customer_phone",
    definition: "customer_phone TEXT NOT NULL DEFAULT ''",
  },
  {
    field: "customerEmail",
    column: "customer_email",
    definition: "customer_email TEXT NOT NULL DEFAULT ''",
  },
  {
    field: "customerNote",
    column: "customer_note",
    definition: "customer_note TEXT NOT NULL DEFAULT ''",
  },
  {
    field: "description",
    column: "description",
    definition: "description TEXT NOT NULL DEFAULT ''",
  },
  { field: "images", column: "images_json", definition: "images_json TEXT NOT NULL DEFAULT '[]'" },
  { field: "createdAt", column: "created_at", definition: "created_at TEXT NOT NULL" },
  { field: "updatedAt", column: "updated_at", definition: "updated_at TEXT" },
];

/**
 * The nineteen columns that older tables lack, in the order the migration adds them. The fields behind
 * them are sent as empty text when a record lacks them.
 */
export const migratedColumnNames: readonly string[] = [
  "square_meters",
  "property_authorization_no",
  "eids_no",
  "rooms",
  "bathrooms",
  "floor",
  "parking",
  "elevator",
  "heating",
  "site_name",
  "deed_status",
  "owner_name",
  "owner_phone",
  "owner_email",
  "owner_note",
  "customer_name",
  "customer_phone",
  "customer_email",
  "customer_note",
];
