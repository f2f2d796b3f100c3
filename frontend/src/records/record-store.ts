import { invoke as invokeShell } from "../ipc/invoke";
import { isDesktopShell as isDesktopShellNow } from "../ipc/is-desktop-shell";
import {
  changeFallbackRecords,
  readFallbackRecords,
  writeFallbackRecords,
} from "./fallback-records";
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
  /**
   * Replaces the whole contents, as one unit, by what `merge` makes of the records stored at that
   * moment (read inside the same unit, so nothing stored meanwhile is lost); resolves with the
   * result. When anything fails, `merge` included, every earlier record stays.
   */
  replaceAllRecords(merge: RecordsMerge): Promise<PropertyRecord[]>;
}

/** Makes the new contents of the store from the records it holds. */
export type RecordsMerge = (stored: PropertyRecord[]) => PropertyRecord[];

function ignore(): void {}

function isRow(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function createRecordStore(deps: Partial<RecordStoreDeps> = {}): RecordStore {
  const invoke = deps.invoke ?? invokeShell;
  const isDesktopShell = deps.isDesktopShell ?? isDesktopShellNow;

  let opening: Promise<string> | null = null;
  // A running replacement holds the connection's one transaction: other statements wait for it, so a
  // rollback never takes a write with it that its caller was told had succeeded. It never rejects.
  let replacing: Promise<void> | null = null;

  function openDatabase(): Promise<string> {
    opening ??= openPropertiesDatabase(invoke);
    return opening;
  }

  /** Runs `statements` once the database is open and no replacement is under way. */
  async function withDatabase<T>(statements: (db: string) => Promise<T>): Promise<T> {
    const db = await openDatabase();
    // Checked again after every wait; once free, `statements` sends its first statement without yielding.
    while (replacing) await replacing;
    return statements(db);
  }

  async function selectRecords(db: string): Promise<PropertyRecord[]> {
    const rows = await invoke<unknown>("plugin:sql|select", {
      db,
      query: selectStatement,
      values: [],
    });
    if (!Array.isArray(rows) || !rows.every(isRow)) {
      throw "plugin:sql|select: the bridge answered without a list of rows";
    }
    return rows.map(rowToRecord);
  }

  async function replaceInTransaction(db: string, merge: RecordsMerge): Promise<PropertyRecord[]> {
    // The write lock is taken before the read: another window on the same database waits for the
    // commit instead of saving a record between the read and the delete.
    await execute(invoke, db, beginStatement);
    try {
      const merged = merge(await selectRecords(db));
      // Values are taken at once: the caller may change its records while the statements run.
      const values = merged.map(recordValues);
      await execute(invoke, db, deleteAllStatement);
      for (const recordValue of values) await execute(invoke, db, upsertStatement, recordValue);
      await execute(invoke, db, commitStatement);
      return merged;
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
      return withDatabase(selectRecords);
    },

    async upsertRecord(record) {
      if (!isDesktopShell()) {
        const item = storedItem(record);
        changeFallbackRecords((records) => {
          const index = records.findIndex((stored) => stored.id === item.id);
          return index === -1
            ? [item, ...records]
            : records.map((stored, at) => (at === index ? item : stored));
        });
        return;
      }
      const values = recordValues(record);
      await withDatabase((db) => execute(invoke, db, upsertStatement, values));
    },

    async deleteRecord(id) {
      if (!isDesktopShell()) {
        changeFallbackRecords((records) => records.filter((stored) => stored.id !== id));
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

    async replaceAllRecords(merge) {
      if (!isDesktopShell()) return changeFallbackRecords(merge);
      return withDatabase(async (db) => {
        const run = replaceInTransaction(db, merge);
        const held = run.then(ignore, ignore);
        replacing = held;
        try {
          return await run;
        } finally {
          if (replacing === held) replacing = null;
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

export function replaceAllRecords(merge: RecordsMerge): Promise<PropertyRecord[]> {
  return recordStore.replaceAllRecords(merge);
}
