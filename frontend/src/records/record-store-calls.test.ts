/**
 * Every call the SQL record store sends the shell, recorded from the store itself and kept beside the
 * shell's statement tests (shell/tests/bridges/record-store-calls.json), which run them through the
 * real bridge and its statement authorizer: a statement added to the store must appear there too.
 */
import { describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import { installSqlBridgeDouble } from "../testing/sql-bridge-double";
import * as statements from "./record-statements";
import { createSqlRecordStore } from "./sql-record-store";

// Node modules by a name TypeScript does not resolve, so the browser program stays free of Node's types.
const fsName = "node:fs";
const pathName = "node:path";
interface NodeFiles {
  readFileSync(path: string, encoding: "utf8"): string;
  readdirSync(path: string, options: { recursive: true }): string[];
}
interface NodePaths {
  join(...parts: string[]): string;
}
const fs = (await import(/* @vite-ignore */ fsName)) as NodeFiles;
const path = (await import(/* @vite-ignore */ pathName)) as NodePaths;

const sourceFolder = path.join(import.meta.dirname, "..");
const callsFile = path.join(
  sourceFolder,
  "..",
  "..",
  "shell",
  "tests",
  "bridges",
  "record-store-calls.json",
);

interface RecordedCall {
  command: string;
  [argument: string]: unknown;
}

/** Each of the store's operations once, a failed replacement among them, on an empty database. */
async function recordStoreCalls(): Promise<RecordedCall[]> {
  const bridge = installSqlBridgeDouble();
  try {
    const store = createSqlRecordStore();
    await store.loadRecords();
    await store.upsertRecord(
      makeRecord({ id: "r1", listingNo: "AB-1", images: ["data:image/png;base64,iVBORw0KGgo="] }),
    );
    await store.replaceAllRecords((records) => [
      ...records,
      makeRecord({ id: "r2", listingNo: "AB-2", updatedAt: "2024-02-01T00:00:00.000Z" }),
    ]);
    await expect(
      store.replaceAllRecords(() => {
        throw "the merge failed";
      }),
    ).rejects.toBe("the merge failed");
    await store.deleteRecord("r2");
    await store.deleteAllRecords();
    return bridge.calls.map(({ command, args }) => ({ command, ...args }));
  } finally {
    bridge.uninstall();
  }
}

describe("the record store's calls to the shell", () => {
  it("are the list the shell's statement tests run", async () => {
    const kept = JSON.parse(fs.readFileSync(callsFile, "utf8")) as unknown;
    expect(await recordStoreCalls(), `write the received list to ${callsFile}`).toEqual(kept);
  });

  it("hold every statement the store's statement module exports", async () => {
    const sent = new Set((await recordStoreCalls()).map((call) => call.query));
    const exported = Object.values(statements).flatMap((value) =>
      Array.isArray(value) ? value : [value],
    );
    expect(exported.filter((statement) => !sent.has(statement))).toEqual([]);
  });

  it("are the only SQL texts in the front end's sources", () => {
    // A statement's opening words as SQL writes them, or a call of the SQL bridge.
    const sqlText =
      /["'`]\s*(SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|DROP|PRAGMA|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|WITH|ATTACH|VACUUM)\b(?!\s+[a-z]|["'`])|plugin:sql\|/;
    const sources = fs
      .readdirSync(sourceFolder, { recursive: true })
      .filter(
        (file) =>
          /\.tsx?$/.test(file) && !/\.test\.tsx?$/.test(file) && !file.startsWith("testing"),
      );
    const holding = sources.filter((file) =>
      sqlText.test(fs.readFileSync(path.join(sourceFolder, file), "utf8")),
    );
    // The bridge's calls with the statements they take from the statement module, and that module.
    expect(holding.sort()).toEqual(
      [
        "ipc/commands.ts",
        "records/properties-database.ts",
        "records/record-statements.ts",
        "records/sql-record-store.ts",
      ].map((file) => path.join(...file.split("/"))),
    );
  });
});
