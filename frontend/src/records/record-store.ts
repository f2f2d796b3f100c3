import { invoke as invokeShell } from "../ipc/invoke";
import { isDesktopShell as isDesktopShellNow } from "../ipc/is-desktop-shell";
import type { Invoke } from "./properties-database";
import type { PropertyRecord } from "./property-record";
import type { RecordStore, RecordsMerge } from "./record-store-contract";
import { createSqlRecordStore } from "./sql-record-store";
import { createWebStorageRecordStore } from "./web-storage-record-store";

export type { RecordStore, RecordsMerge } from "./record-store-contract";

export interface RecordStoreDeps {
  invoke: Invoke;
  isDesktopShell: () => boolean;
}

/** The store for where the page runs, chosen once: the SQL bridge inside the shell, web storage elsewhere. */
export function createRecordStore(deps: Partial<RecordStoreDeps> = {}): RecordStore {
  const isDesktopShell = deps.isDesktopShell ?? isDesktopShellNow;
  return isDesktopShell()
    ? createSqlRecordStore(deps.invoke ?? invokeShell)
    : createWebStorageRecordStore();
}

let applicationStore: RecordStore | null = null;

/**
 * The application's one store, shared by every caller for the whole run. Made at its first use, when
 * the page's start-up has run and the shell's marker can be read.
 */
export function recordStore(): RecordStore {
  applicationStore ??= createRecordStore();
  return applicationStore;
}

export function loadRecords(): Promise<PropertyRecord[]> {
  return recordStore().loadRecords();
}

export function upsertRecord(record: PropertyRecord): Promise<void> {
  return recordStore().upsertRecord(record);
}

export function deleteRecord(id: string): Promise<void> {
  return recordStore().deleteRecord(id);
}

export function deleteAllRecords(): Promise<void> {
  return recordStore().deleteAllRecords();
}

export function replaceAllRecords(merge: RecordsMerge): Promise<PropertyRecord[]> {
  return recordStore().replaceAllRecords(merge);
}
