import { afterEach, describe, expect, it } from "vitest";

import { installSqlBridgeDouble } from "../testing/sql-bridge-double";
import type { SqlBridgeDouble, SqliteDatabase } from "../testing/sql-bridge-double";
import { makeRecord } from "../testing/record-fixtures";
import type { PropertyRecord } from "./property-record";
import { migratedColumnNames, recordColumns } from "./record-columns";
import {
  createTableStatement,
  migrationStatements,
  selectStatement,
  upsertStatement,
} from "./record-statements";
import { createRecordStore } from "./record-store";
import { createSqlRecordStore } from "./sql-record-store";

let bridge: SqlBridgeDouble | null = null;

function install(arrange?: (db: SqliteDatabase) => void): SqlBridgeDouble {
  bridge = installSqlBridgeDouble({ arrange });
  return bridge;
}

afterEach(() => {
  bridge?.uninstall();
  bridge = null;
});

function columnsOf(
  db: SqliteDatabase,
): Array<{ name: string; notnull: number; dflt_value: unknown }> {
  return db.prepare("PRAGMA table_info(properties)").all() as Array<{
    name: string;
    notnull: number;
    dflt_value: unknown;
  }>;
}

function rowsOf(db: SqliteDatabase): Array<Record<string, unknown>> {
  return db.prepare("SELECT * FROM properties ORDER BY id").all() as Array<Record<string, unknown>>;
}

const fullRecord: PropertyRecord = {
  id: "9b2f6a0e-1c1e-4c55-9f0e-2d0c4b3a1f10",
  listingNo: "AB-1024",
  propertyAuthorizationNo: "YT-55",
  eidsNo: "E-901",
  title: "Deniz manzarali 3+1",
  price: "4.250.000 TL",
  city: "Izmir",
  district: "Karsiyaka",
  status: "Kiralik",
  squareMeters: "135",
  rooms: "3+1",
  bathrooms: "2",
  floor: "4",
  parking: "Var",
  elevator: "Yok",
  heating: "Kombi",
  siteName: "Mavi Sitesi",
  deedStatus: "Kat mulkiyeti",
  ownerName: "Ayse Demir",
  ownerPhone: "0532 000 00 00",
  ownerEmail: "ayse@example.com",
  ownerNote: "Aksam arayin",
  customerName: "Mehmet Kaya",
  customerPhone: "0533 111 11 11",
  customerEmail: "mehmet@example.com",
  customerNote: "Krediye uygun",
  description: "Iki satir\naciklama",
  images: ["data:image/png;base64,AAA=", "https://example.com/b.jpg"],
  createdAt: "2024-01-02T10:00:00.000Z",
  updatedAt: "2024-02-03T11:00:00.000Z",
};

/** A record that SQLite refuses: it has no title, and the column is NOT NULL. */
function untitledRecord(id: string): PropertyRecord {
  return { ...makeRecord({ id }), title: undefined } as unknown as PropertyRecord;
}

describe("opening the database", () => {
  it("makes the thirty-column table on a new database, ignores the failing migration and loads nothing", async () => {
    const sql = install();
    const store = createRecordStore();

    expect(await store.loadRecords()).toEqual([]);

    const columns = columnsOf(sql.db);
    expect(columns.map((column) => column.name)).toEqual(
      recordColumns.map((column) => column.column),
    );
    expect(columns.find((column) => column.name === "updated_at")?.notnull).toBe(0);
    expect(columns.find((column) => column.name === "images_json")?.dflt_value).toBe("'[]'");
    expect(sql.calls[0]).toEqual({ command: "plugin:sql|load", args: { db: "sqlite:vitrova.db" } });
    expect(sql.executed()).toEqual([createTableStatement, ...migrationStatements]);
    expect(sql.calls.at(-1)).toMatchObject({
      command: "plugin:sql|select",
      args: { query: selectStatement },
    });
  });

  it("adds the nineteen columns to an eleven-column table, and its old rows read empty text in them", async () => {
    const sql = install((db) => {
      db.exec(`CREATE TABLE properties (id TEXT PRIMARY KEY, listing_no TEXT NOT NULL, title TEXT NOT NULL,
        price TEXT NOT NULL, city TEXT NOT NULL, district TEXT NOT NULL, status TEXT NOT NULL,
        description TEXT NOT NULL DEFAULT '', images_json TEXT NOT NULL DEFAULT '[]',
        created_at TEXT NOT NULL, updated_at TEXT)`);
      db.exec(`INSERT INTO properties (id, listing_no, title, price, city, district, status, description,
        images_json, created_at, updated_at) VALUES
        ('old-1', 'K-1', 'Eski kayit', '100', 'Izmir', 'Buca', 'Kiralik', 'not', '["p1"]', '2023-01-01', NULL),
        ('old-2', 'K-2', 'Daha eski', '200', 'Izmir', 'Konak', 'Satilik', '', '[]', '2022-01-01', '2023-06-01')`);
    });
    const store = createRecordStore();

    const loaded = await store.loadRecords();

    expect(
      columnsOf(sql.db)
        .map((column) => column.name)
        .sort(),
    ).toEqual(recordColumns.map((column) => column.column).sort());
    expect(loaded.map((record) => record.id)).toEqual(["old-2", "old-1"]);
    const [, first] = loaded;
    expect(first).toMatchObject({
      id: "old-1",
      status: "Kiralik",
      images: ["p1"],
      description: "not",
    });
    expect(first?.updatedAt).toBeUndefined();
    for (const column of recordColumns.filter((c) => migratedColumnNames.includes(c.column))) {
      expect(first?.[column.field]).toBe("");
    }

    // The migrated table takes full records like a new one.
    await store.upsertRecord(fullRecord);
    expect((await store.loadRecords())[0]).toEqual(fullRecord);
  });

  it("opens once for callers that arrive while the opening is under way", async () => {
    const sql = install();
    const store = createRecordStore();

    await Promise.all([store.loadRecords(), store.upsertRecord(makeRecord()), store.loadRecords()]);

    expect(sql.calls.filter((call) => call.command === "plugin:sql|load")).toHaveLength(1);
    expect(sql.executed().filter((query) => query === createTableStatement)).toHaveLength(1);
  });

  it.each([
    ["the bridge refuses to load", "plugin:sql|load", "unable to open database file"],
    ["the create statement fails", "plugin:sql|execute", "disk I/O error"],
  ])("keeps the failure for the whole run when %s", async (_why, command, message) => {
    const sql = install();
    sql.failWhen((call) => call.command === command, message);
    const store = createRecordStore();

    await expect(store.loadRecords()).rejects.toBe(message);
    const callsAfterFirst = sql.calls.length;
    await expect(store.upsertRecord(makeRecord())).rejects.toBe(message);
    await expect(store.deleteRecord("x")).rejects.toBe(message);
    await expect(store.deleteAllRecords()).rejects.toBe(message);
    await expect(store.replaceAllRecords(() => [makeRecord()])).rejects.toBe(message);
    await expect(store.loadRecords()).rejects.toBe(message);

    expect(sql.calls).toHaveLength(callsAfterFirst);
  });
});

describe("reading and writing rows", () => {
  it("stores all thirty fields and reads them back unchanged", async () => {
    install();
    const store = createRecordStore();

    await store.upsertRecord(fullRecord);

    expect(await store.loadRecords()).toEqual([fullRecord]);
  });

  it("replaces every column of an existing id, emptied fields and photo order included", async () => {
    const sql = install();
    const store = createRecordStore();
    await store.upsertRecord(fullRecord);

    const changed: PropertyRecord = {
      ...fullRecord,
      ownerName: "",
      description: "",
      images: [...fullRecord.images].reverse(),
      status: "Satilik",
    };
    delete changed.updatedAt;
    await store.upsertRecord(changed);

    expect(await store.loadRecords()).toEqual([changed]);
    expect(rowsOf(sql.db)[0]).toMatchObject({ owner_name: "", updated_at: null });
  });

  it("sends missing migrated fields as empty text and fails on a missing base field", async () => {
    const sql = install();
    const store = createRecordStore();
    const partial = { ...makeRecord({ id: "p" }) } as Partial<PropertyRecord>;
    delete partial.ownerPhone;
    delete partial.eidsNo;

    await store.upsertRecord(partial as PropertyRecord);
    expect(rowsOf(sql.db)[0]).toMatchObject({ owner_phone: "", eids_no: "" });

    const noTitle = untitledRecord("q");
    await expect(store.upsertRecord(noTitle)).rejects.toMatch(
      /NOT NULL constraint failed: properties.title/,
    );
  });

  it("keeps two records with the same listing number apart", async () => {
    install();
    const store = createRecordStore();
    await store.upsertRecord(makeRecord({ id: "a", listingNo: "AB-1" }));
    await store.upsertRecord(makeRecord({ id: "b", listingNo: "AB-1" }));

    expect((await store.loadRecords()).map((record) => record.id).sort()).toEqual(["a", "b"]);
  });

  it("orders by the last change, by creation when never changed, and empty change times last", async () => {
    const sql = install();
    const store = createRecordStore();
    const records = [
      makeRecord({
        id: "changed-march",
        createdAt: "2024-01-01T00:00:00.000Z",
        updatedAt: "2024-03-01T00:00:00.000Z",
      }),
      makeRecord({ id: "created-feb", createdAt: "2024-02-01T00:00:00.000Z" }),
      makeRecord({ id: "empty-change", createdAt: "2024-05-01T00:00:00.000Z", updatedAt: "" }),
      makeRecord({
        id: "changed-april",
        createdAt: "2023-12-01T00:00:00.000Z",
        updatedAt: "2024-04-01T00:00:00.000Z",
      }),
    ];
    for (const record of records) await store.upsertRecord(record);

    const loaded = await store.loadRecords();

    expect(loaded.map((record) => record.id)).toEqual([
      "changed-april",
      "changed-march",
      "created-feb",
      "empty-change",
    ]);
    const stored = Object.fromEntries(rowsOf(sql.db).map((row) => [row.id, row.updated_at]));
    expect(stored).toMatchObject({ "created-feb": null, "empty-change": "" });
    expect(loaded.find((record) => record.id === "empty-change")).not.toHaveProperty("updatedAt");

    await store.upsertRecord({ ...records[1]!, updatedAt: "2024-06-01T00:00:00.000Z" });
    expect((await store.loadRecords())[0]?.id).toBe("created-feb");
  });

  it("reads odd stored statuses as for sale and odd photo texts as the strings they hold", async () => {
    const sql = install();
    const store = createSqlRecordStore();
    await store.openDatabase();
    const insert = sql.db.prepare(
      `INSERT INTO properties (id, listing_no, title, price, city, district, status, images_json, created_at)
       VALUES ($id, 'L', 'T', 'P', 'C', 'D', $status, $images, $id)`,
    );
    const cases: Array<[string, string, string, string, string[]]> = [
      ["1", "Kiralik", "[]", "Kiralik", []],
      ["2", "kiralik", '[1,"only"]', "Satilik", ["only"]],
      ["3", "Kiralık", "not json", "Satilik", []],
      ["4", "KIRALIK", '{"a":"b"}', "Satilik", []],
      ["5", "", "", "Satilik", []],
      ["6", "Satilik", '["a",null,"b",{}]', "Satilik", ["a", "b"]],
    ];
    for (const [id, status, images] of cases) insert.run({ id, status, images });

    const loaded = await store.loadRecords();

    for (const [id, , , status, images] of cases) {
      expect(loaded.find((record) => record.id === id)).toMatchObject({ status, images });
    }
  });
});

describe("text that UTF-8 cannot carry", () => {
  it("stores a lone surrogate as U+FFFD instead of failing the save", async () => {
    const sql = install();
    const store = createRecordStore();

    await store.upsertRecord(
      makeRecord({
        id: "a",
        title: "Deniz \uD83D manzarali",
        description: "\uDE00 ve \uD83D\uDE00",
      }),
    );

    expect(rowsOf(sql.db)[0]).toMatchObject({
      title: "Deniz \uFFFD manzarali",
      description: "\uFFFD ve \uD83D\uDE00",
    });
  });
});

describe("deleting", () => {
  it("removes one record by id, ignores an unknown id, and removes all", async () => {
    install();
    const store = createRecordStore();
    await store.upsertRecord(makeRecord({ id: "a" }));
    await store.upsertRecord(makeRecord({ id: "b" }));

    await store.deleteRecord("a");
    await store.deleteRecord("missing");
    expect((await store.loadRecords()).map((record) => record.id)).toEqual(["b"]);

    await store.deleteAllRecords();
    expect(await store.loadRecords()).toEqual([]);
  });
});

describe("replacing all records", () => {
  const before = [makeRecord({ id: "old-a" }), makeRecord({ id: "old-b" })];

  async function storeWith(records: PropertyRecord[]) {
    const sql = install();
    const store = createRecordStore();
    for (const record of records) await store.upsertRecord(record);
    return { sql, store };
  }

  it("puts the new list in place of the old one inside one transaction", async () => {
    const { sql, store } = await storeWith(before);
    const after = [makeRecord({ id: "new-a" }), makeRecord({ id: "new-b" })];

    await store.replaceAllRecords(() => after);

    expect((await store.loadRecords()).map((record) => record.id).sort()).toEqual([
      "new-a",
      "new-b",
    ]);
    expect(sql.executed().slice(-5)).toEqual([
      "BEGIN IMMEDIATE",
      "DELETE FROM properties",
      upsertStatement,
      upsertStatement,
      "COMMIT",
    ]);
  });

  it("leaves every earlier record when SQLite refuses a record part way", async () => {
    const { sql, store } = await storeWith(before);
    const broken = untitledRecord("new-b");

    await expect(
      store.replaceAllRecords(() => [makeRecord({ id: "new-a" }), broken]),
    ).rejects.toMatch(/NOT NULL constraint failed/);

    expect(rowsOf(sql.db).map((row) => row.id)).toEqual(["old-a", "old-b"]);
    expect(sql.executed().at(-1)).toBe("ROLLBACK");
  });

  it("merges against the rows stored when it runs, also one another window saved", async () => {
    const { sql, store } = await storeWith(before);
    // Another window on the same database file, writing after this one loaded its list.
    const otherWindow = createRecordStore();
    await otherWindow.upsertRecord(makeRecord({ id: "other-window" }));
    const seen: string[][] = [];

    const result = await store.replaceAllRecords((stored) => {
      seen.push(stored.map((record) => record.id).sort());
      return [makeRecord({ id: "remote" }), ...stored];
    });

    expect(seen).toEqual([["old-a", "old-b", "other-window"]]);
    expect(result.map((record) => record.id).sort()).toEqual(
      ["old-a", "old-b", "other-window", "remote"].sort(),
    );
    expect(rowsOf(sql.db).map((row) => row.id)).toEqual([
      "old-a",
      "old-b",
      "other-window",
      "remote",
    ]);
    // The write lock comes before the read, so no other writer gets in between.
    const order = sql.calls.map((call) =>
      call.command === "plugin:sql|select" ? "SELECT" : String(call.args.query),
    );
    expect(order.slice(order.lastIndexOf("BEGIN IMMEDIATE"))).toEqual([
      "BEGIN IMMEDIATE",
      "SELECT",
      "DELETE FROM properties",
      ...Array<string>(4).fill(upsertStatement),
      "COMMIT",
    ]);
  });

  it("leaves every earlier record when the merge itself fails", async () => {
    const { sql, store } = await storeWith(before);
    const fault = new TypeError("record without a text listingNo");

    await expect(
      store.replaceAllRecords(() => {
        throw fault;
      }),
    ).rejects.toBe(fault);

    expect(rowsOf(sql.db).map((row) => row.id)).toEqual(["old-a", "old-b"]);
    expect(sql.executed().at(-1)).toBe("ROLLBACK");
    await store.upsertRecord(makeRecord({ id: "after" }));
    expect(rowsOf(sql.db)).toHaveLength(3);
  });

  it("leaves every earlier record when the commit fails", async () => {
    const { sql, store } = await storeWith(before);
    sql.failWhen((call) => call.args.query === "COMMIT", "database or disk is full");

    await expect(store.replaceAllRecords(() => [makeRecord({ id: "new-a" })])).rejects.toBe(
      "database or disk is full",
    );

    expect(rowsOf(sql.db).map((row) => row.id)).toEqual(["old-a", "old-b"]);
  });

  it("does not roll back a write that another caller made while the replacement ran", async () => {
    const { sql, store } = await storeWith(before);
    const broken = untitledRecord("new-b");

    const replacement = store.replaceAllRecords(() => [makeRecord({ id: "new-a" }), broken]);
    const save = store.upsertRecord(makeRecord({ id: "saved-meanwhile" }));

    await expect(replacement).rejects.toBeTypeOf("string");
    await expect(save).resolves.toBeUndefined();
    expect(rowsOf(sql.db).map((row) => row.id)).toEqual(["old-a", "old-b", "saved-meanwhile"]);
  });
});
