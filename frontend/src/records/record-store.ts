import type { PropertyRecord } from "./property-record";

// Placeholder until the store lands: the browser path with no records.
export async function loadRecords(): Promise<PropertyRecord[]> {
  return [];
}

export async function upsertRecord(_record: PropertyRecord): Promise<void> {}

export async function deleteRecord(_id: string): Promise<void> {}

export async function deleteAllRecords(): Promise<void> {}
