import type { PropertyRecord } from "./property-record";

/**
 * The shared workspace's copy of the records, as the record owner sees it. While a session is in
 * force a record is saved there first (its copy, with its photo addresses, is the one kept locally)
 * and removed there first (a failure there keeps the record locally).
 */
export interface RecordMirror {
  /** True while a session with an access token is in force, as of the last rendering. */
  readonly active: boolean;
  /** Saves the record on the server; resolves with the server's copy. */
  push(record: PropertyRecord): Promise<PropertyRecord>;
  remove(id: string): Promise<void>;
}
