import { migratedColumnNames, recordColumns } from "./record-columns";

const columnList = recordColumns.map((column) => column.column).join(", ");
const parameterList = recordColumns.map((_, index) => `$${index + 1}`).join(", ");

export const createTableStatement = `CREATE TABLE IF NOT EXISTS properties (${recordColumns
  .map((column) => column.definition)
  .join(", ")})`;

/** Each adds one column an older table lacks; on a current table every one of them fails. */
export const migrationStatements: readonly string[] = migratedColumnNames.map(
  (name) => `ALTER TABLE properties ADD COLUMN ${name} TEXT NOT NULL DEFAULT ''`,
);

/** Newest first by the last change, or by creation for records never changed. */
export const selectStatement = `SELECT ${columnList} FROM properties ORDER BY COALESCE(updated_at, created_at) DESC`;

export const upsertStatement = `INSERT OR REPLACE INTO properties (${columnList}) VALUES (${parameterList})`;

export const deleteStatement = "DELETE FROM properties WHERE id = $1";

export const deleteAllStatement = "DELETE FROM properties";

export const beginStatement = "BEGIN IMMEDIATE";
export const commitStatement = "COMMIT";
export const rollbackStatement = "ROLLBACK";
