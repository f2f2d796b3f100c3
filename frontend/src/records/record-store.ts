import { invoke as invokeShell } from "../ipc/invoke";
import { isDesktopShell as isDesktopShellNow } from "../ipc/is-desktop-shell";
import { readFallbackRecords, writeFallbackRecords } from "./fallback-records";
import { execute, openPropertiesDatabase } from "./properties-database";
import type { Invoke } from "./properties-database";
import type { PropertyRecord } from "./property-record";
import { recordValues, rowToRecord, storedItem } from "./record-conversions";
import {
  beginStatement,
  commitStatement,
  deleteAllStatement,
  deleteStatement,
  rollbackStatement,
  selectStatement,
  upsertStatement,
} from "./record-statements";

export interface RecordStoreDeps {
  invoke: Invoke;
  isDesktopShell: () => boolean;
}

/** The portfolio's storage: the SQLite table inside the desktop shell, web storage elsewhere. */
export interface RecordStore {
  /** The opened database's name; one opening per store, its failure returned to every later call. */
  openDatabase(): Promise<string>;
  /** Every record, newest change first inside the shell, in stored order outside it. */
  loadRecords(): Promise<PropertyRecord[]>;
  /** Replaces the record with the same `id` as a whole, or adds it (first, outside the shell). */
  upsertRecord(record: PropertyRecord): Promise<void>;
  /** Removes the record with this `id`; an unknown one changes nothing. */
  deleteRecord(id: string): Promise<void>;
  deleteAllRecords(): Promise<void>;
  /** Replaces the whole contents by `records` as one unit: on failure every earlier record stays. */
  replaceAllRecords(records: readonly PropertyRecord[]): Promise<void>;
}

function ignore(): void {}

function isRow(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function createRecordStore(deps: Partial<RecordStoreDeps> = {}): RecordStore {
  const invoke = deps.invoke ?? invokeShell;
  const isDesktopShell = deps.isDesktopShell ?? isDesktopShellNow;

  let opening: Promise<string> | null = null;
  // A running replacement holds the connection's one transaction: other statements wait for it, so a
  // rollback never takes a write with it that its caller was told had succeeded.
  let replacing: Promise<void> | null = null;

  function openDatabase(): Promise<string> {
    opening ??= openPropertiesDatabase(invoke);
    return opening;
  }

  /** Runs `statements` once the database is open and no replacement is under way. */
  async function withDatabase<T>(statements: (db: string) => Promise<T>): Promise<T> {
    const db = await openDatabase();
    // Checked again after every wait; once free, `statements` sends its first statement without yielding.
    while (replacing) await replacing.catch(ignore);
    return statements(db);
  }

  async function replaceInTransaction(db: string, values: unknown[][]): Promise<void> {
    await execute(invoke, db, beginStatement);
    try {
      await execute(invoke, db, deleteAllStatement);
      for (const recordValue of values) await execute(invoke, db, upsertStatement, recordValue);
      await execute(invoke, db, commitStatement);
    } catch (error) {
      // SQLite may already have ended the transaction itself (disk full); the first failure is the news.
      await execute(invoke, db, rollbackStatement).catch(ignore);
      throw error;
    }
  }

  return {
    openDatabase,

    async loadRecords() {
      if (!isDesktopShell()) return readFallbackRecords();
      const rows = await withDatabase((db) =>
        invoke<unknown>("plugin:sql|select", { db, query: selectStatement, values: [] }),
      );
      if (!Array.isArray(rows) || !rows.every(isRow)) {
        throw "plugin:sql|select: the bridge answered without a list of rows";
      }
      return rows.map(rowToRecord);
    },

    async upsertRecord(record) {
      if (!isDesktopShell()) {
        const item = storedItem(record);
        const records = readFallbackRecords();
        const index = records.findIndex((stored) => stored.id === item.id);
        writeFallbackRecords(
          index === -1
            ? [item, ...records]
            : records.map((stored, at) => (at === index ? item : stored)),
        );
        return;
      }
      const values = recordValues(record);
      await withDatabase((db) => execute(invoke, db, upsertStatement, values));
    },

    async deleteRecord(id) {
      if (!isDesktopShell()) {
        writeFallbackRecords(readFallbackRecords().filter((stored) => stored.id !== id));
        return;
      }
      await withDatabase((db) => execute(invoke, db, deleteStatement, [id]));
    },

    async deleteAllRecords() {
      if (!isDesktopShell()) {
        writeFallbackRecords([]);
        return;
      }
      await withDatabase((db) => execute(invoke, db, deleteAllStatement));
    },

    async replaceAllRecords(records) {
      if (!isDesktopShell()) {
        writeFallbackRecords(records);
        return;
      }
      // Values are taken now: the caller's records may change while the statements run.
      const values = records.map(recordValues);
      await withDatabase(async (db) => {
        const run = replaceInTransaction(db, values);
        replacing = run;
        try {
          await run;
        } finally {
          if (replacing === run) replacing = null;
        }
      });
    },
  };
}

/** The application's one store, shared by every caller for the whole run. */
export const recordStore = createRecordStore();

export function loadRecords(): Promise<PropertyRecord[]> {
  return recordStore.loadRecords();
}

export function upsertRecord(record: PropertyRecord): Promise<void> {
  return recordStore.upsertRecord(record);
}

export function deleteRecord(id: string): Promise<void> {
  return recordStore.deleteRecord(id);
}

export function deleteAllRecords(): Promise<void> {
  return recordStore.deleteAllRecords();
}

export function replaceAllRecords(records: readonly PropertyRecord[]): Promise<void> {
  return recordStore.replaceAllRecords(records);
}
