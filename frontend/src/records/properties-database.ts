import type { invoke as invokeShell } from "../ipc/invoke";
import { createTableStatement, migrationStatements } from "./record-statements";

/** The database the SQL bridge opens in the application's per-user data folder. */
export const databaseUrl = "sqlite:vitrova.db";

export type Invoke = typeof invokeShell;

/** Runs one statement on the opened database; rejects with SQLite's error text. */
export async function execute(
  invoke: Invoke,
  db: string,
  query: string,
  values: unknown[] = [],
): Promise<void> {
  await invoke("plugin:sql|execute", { db, query, values });
}

/**
 * Adds the columns an older table lacks. Each statement's failure is ignored: on a current table all
 * of them fail because the column is there, which is what keeps this free of version bookkeeping.
 */
export async function migratePropertiesTable(invoke: Invoke, db: string): Promise<void> {
  for (const statement of migrationStatements) {
    try {
      await execute(invoke, db, statement);
    } catch {
      // The column exists already.
    }
  }
}

/** Loads the database, makes the table when missing and migrates it; resolves with the bridge's name. */
export async function openPropertiesDatabase(invoke: Invoke): Promise<string> {
  const db = await invoke("plugin:sql|load", { db: databaseUrl });
  if (typeof db !== "string") throw "plugin:sql|load: the bridge answered without a database name";
  await execute(invoke, db, createTableStatement);
  await migratePropertiesTable(invoke, db);
  return db;
}
