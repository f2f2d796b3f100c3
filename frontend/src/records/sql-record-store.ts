import { isObject } from "../lib/is-object";
import { betweenSlices, inputWaiting } from "../lib/between-slices";
import { invoke as invokeShell } from "../ipc/invoke";
import { execute, openPropertiesDatabase } from "./properties-database";
import type { Invoke } from "./properties-database";
import type { PropertyRecord } from "./property-record";
import { recordValues, rowToRecord } from "./record-conversions";
import type { RecordStore, RecordsMerge } from "./record-store-contract";
import {
  beginStatement,
  commitStatement,
  deleteAllStatement,
  deleteStatement,
  rollbackStatement,
  selectStatement,
  upsertStatement,
} from "./record-statements";

/** The store inside the desktop shell: the SQLite table behind the SQL bridge. */
export interface SqlRecordStore extends RecordStore {
  /** The opened database's name; one opening per store, its failure returned to every later call. */
  openDatabase(): Promise<string>;
}

function ignore(): void {}

/**
 * About this long the conversion of rows holds the page before it lets other tasks run; a task
 * boundary costs the engine several milliseconds of its own, so not after every row.
 */
const conversionSliceMs = 16;

/**
 * The rows as records, in order, converted a slice at a time: each row's photo list is JSON text to
 * parse, hundreds of megabytes for a large portfolio, and the page must answer the user meanwhile.
 */
async function rowsToRecords(rows: readonly Record<string, unknown>[]): Promise<PropertyRecord[]> {
  const records: PropertyRecord[] = [];
  let sliceStart = performance.now();
  let lastFrame = sliceStart;
  for (const row of rows) {
    records.push(rowToRecord(row));
    if (inputWaiting() || performance.now() - sliceStart >= conversionSliceMs) {
      lastFrame = await betweenSlices(lastFrame);
      sliceStart = performance.now();
    }
  }
  return records;
}

/** Loads newest change first; a new record's place is the table's order, not the call's. */
export function createSqlRecordStore(invoke: Invoke = invokeShell): SqlRecordStore {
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
    const rows = await invoke("plugin:sql|select", {
      db,
      query: selectStatement,
      values: [],
    });
    if (!Array.isArray(rows) || !rows.every(isObject)) {
      throw "plugin:sql|select: the bridge answered without a list of rows";
    }
    return rowsToRecords(rows);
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

    loadRecords() {
      return withDatabase(selectRecords);
    },

    async upsertRecord(record) {
      const values = recordValues(record);
      await withDatabase((db) => execute(invoke, db, upsertStatement, values));
    },

    async deleteRecord(id) {
      await withDatabase((db) => execute(invoke, db, deleteStatement, [id]));
    },

    async deleteAllRecords() {
      await withDatabase((db) => execute(invoke, db, deleteAllStatement));
    },

    replaceAllRecords(merge) {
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
