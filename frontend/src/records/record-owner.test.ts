import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { SetStateAction } from "react";
import { makeRecord } from "../testing/record-fixtures";
import type { SqlBridgeDouble } from "../testing/sql-bridge-double";
import { installSqlBridgeDouble } from "../testing/sql-bridge-double";
import type { PropertyRecord } from "./property-record";
import type { RecordMirror } from "./record-mirror";
import type { RecordOwner, RecordOwnerStore } from "./record-owner";
import { createRecordOwner } from "./record-owner";
import type { RecordStore } from "./record-store";
import { createRecordStore } from "./record-store";

const older = makeRecord({ id: "a", title: "Eski", createdAt: "2026-01-01T00:00:00.000Z" });
const newer = makeRecord({ id: "b", title: "Yeni", createdAt: "2026-02-01T00:00:00.000Z" });

let bridge: SqlBridgeDouble;
let store: RecordStore;
/** Every step of an operation in the order it began: mirror, store or list. */
let steps: string[];
let list: PropertyRecord[];
let mirrorFails: boolean;

/** A workspace mirror whose copy of a record carries a server photo. */
function mirror(active: boolean): RecordMirror {
  return {
    active,
    async push(record) {
      steps.push(`mirror push ${record.id}`);
      if (mirrorFails) throw new Error("Kayit ortak API uzerinde kaydedilemedi.");
      return { ...record, images: ["https://depo.test/1.jpg"] };
    },
    async remove(id) {
      steps.push(`mirror remove ${id}`);
      if (mirrorFails) throw new Error("Kayit ortak API uzerinden silinemedi.");
    },
  };
}

/** The real store on the SQL bridge double, each read and write noted as it begins. */
function notedStore(): RecordOwnerStore {
  return {
    loadRecords: () => (steps.push("store load"), store.loadRecords()),
    upsertRecord: (record) => (steps.push(`store ${record.id}`), store.upsertRecord(record)),
    deleteRecord: (id) => (steps.push(`store delete ${id}`), store.deleteRecord(id)),
    replaceAllRecords: (merge) => (steps.push("store replace"), store.replaceAllRecords(merge)),
  };
}

function ownerWith(active: boolean, ownStore: RecordOwnerStore = notedStore()): RecordOwner {
  return createRecordOwner({
    store: ownStore,
    mirror: () => mirror(active),
    setRecordList: (next: SetStateAction<PropertyRecord[]>) => {
      steps.push("list");
      list = typeof next === "function" ? next(list) : next;
    },
  });
}

const ids = (records: PropertyRecord[]) => records.map((record) => record.id);
const storedIds = async () => ids(await store.loadRecords()).sort();

beforeEach(async () => {
  bridge = installSqlBridgeDouble();
  store = createRecordStore();
  for (const record of [older, newer]) await store.upsertRecord(record);
  list = [older, newer];
  steps = [];
  mirrorFails = false;
});

afterEach(() => bridge.uninstall());

describe("the record owner's save and removal", () => {
  it("saves a new record on the mirror, then in the store, then first in the unsorted list", async () => {
    const kept = await ownerWith(true).saveNew(makeRecord({ id: "c" }));
    expect(steps).toEqual(["mirror push c", "store c", "list"]);
    expect(kept.images).toEqual(["https://depo.test/1.jpg"]);
    expect(list).toEqual([kept, older, newer]);
    expect((await store.loadRecords()).find((record) => record.id === "c")).toEqual(kept);
  });

  it("puts an edited record in its entry's place and sorts the list by the last change", async () => {
    const edited = { ...older, title: "Eski ama yeni", updatedAt: "2026-03-01T00:00:00.000Z" };
    const kept = await ownerWith(true).saveEdited(edited);
    expect(steps).toEqual(["mirror push a", "store a", "list"]);
    expect(list).toEqual([kept, newer]);
  });

  it("removes on the mirror, then from the store, then from the list", async () => {
    await ownerWith(true).remove("a");
    expect(steps).toEqual(["mirror remove a", "store delete a", "list"]);
    expect(ids(list)).toEqual(["b"]);
    expect(await storedIds()).toEqual(["b"]);
  });

  it("goes past the mirror while no session is in force", async () => {
    const owner = ownerWith(false);
    const record = makeRecord({ id: "c" });
    expect(await owner.saveNew(record)).toEqual(record);
    await owner.remove("a");
    expect(steps).toEqual(["store c", "list", "store delete a", "list"]);
  });

  it.each<[string, (owner: RecordOwner) => Promise<unknown>]>([
    ["a new record", (owner) => owner.saveNew(makeRecord({ id: "c" }))],
    ["an edited record", (owner) => owner.saveEdited({ ...older, title: "Degisti" })],
    ["a removal", (owner) => owner.remove("a")],
  ])("leaves store and list as they were when the mirror fails %s", async (_name, operation) => {
    mirrorFails = true;
    await expect(operation(ownerWith(true))).rejects.toThrow(/ortak API/);
    expect(steps).toHaveLength(1);
    expect(list).toEqual([older, newer]);
    expect(await store.loadRecords()).toEqual(expect.arrayContaining([older, newer]));
    expect(await storedIds()).toEqual(["a", "b"]);
  });

  it.each<[string, (owner: RecordOwner) => Promise<unknown>]>([
    ["a new record", (owner) => owner.saveNew(makeRecord({ id: "c" }))],
    ["a removal", (owner) => owner.remove("a")],
  ])("leaves the list as it was when the store fails %s", async (_name, operation) => {
    bridge.failWhen((call) => call.command === "plugin:sql|execute");
    await expect(operation(ownerWith(true))).rejects.toBe("database is locked");
    expect(steps.at(-1)).toMatch(/^store/);
    expect(list).toEqual([older, newer]);
  });
});

describe("the record owner's bulk add", () => {
  const first = makeRecord({ id: "c", createdAt: "2026-04-01T00:00:00.000Z" });
  const second = makeRecord({ id: "d", createdAt: "2026-05-01T00:00:00.000Z" });

  it("stores one at a time, never on the mirror, then shows them newest first", async () => {
    const result = await ownerWith(true).addMany(async (add) => {
      await add(first);
      await add(second);
      return "bitti";
    });
    expect(result).toBe("bitti");
    expect(steps).toEqual(["store c", "store d", "list"]);
    expect(ids(list)).toEqual(["d", "c", "b", "a"]);
    expect(await storedIds()).toEqual(["a", "b", "c", "d"]);
  });

  it("shows the ones stored before a failure and passes the failure on", async () => {
    bridge.failWhen(
      (call) => call.command === "plugin:sql|execute" && JSON.stringify(call.args).includes('"d"'),
    );
    const run = ownerWith(true).addMany(async (add) => {
      await add(first);
      await add(second);
    });
    await expect(run).rejects.toBe("database is locked");
    expect(ids(list)).toEqual(["c", "b", "a"]);
    expect(await storedIds()).toEqual(["a", "b", "c"]);
  });

  it("leaves the list untouched when the first store fails", async () => {
    bridge.failWhen((call) => call.command === "plugin:sql|execute");
    await expect(ownerWith(true).addMany((add) => add(first))).rejects.toBe("database is locked");
    expect(steps).toEqual(["store c"]);
    expect(list).toEqual([older, newer]);
  });
});

describe("the record owner's replacement", () => {
  it("replaces the store by the merge of what it holds and shows the result unsorted", async () => {
    const remote = makeRecord({ id: "r", createdAt: "2020-01-01T00:00:00.000Z" });
    const merged = await ownerWith(true).replaceAll((stored) => [remote, ...stored]);
    expect(steps).toEqual(["store replace", "list"]);
    expect(list).toEqual(merged);
    expect(ids(list)[0]).toBe("r");
    expect(await storedIds()).toEqual(["a", "b", "r"]);
  });

  it("keeps store and list when the merge fails", async () => {
    const failing = ownerWith(true).replaceAll(() => {
      throw new Error("listingNo yok");
    });
    await expect(failing).rejects.toThrow("listingNo yok");
    expect(list).toEqual([older, newer]);
    expect(await storedIds()).toEqual(["a", "b"]);
  });
});

describe("the record owner's start-up load", () => {
  const untouched = makeRecord({ id: "agrees", title: "Satılık 3 oda", status: "Satilik" });
  const contradicted = makeRecord({
    id: "contradicted",
    title: "KİRALIK DÜKKAN",
    status: "Satilik",
    updatedAt: "2020-01-01T00:00:00.000Z",
  });
  const bothWords = makeRecord({ id: "both", title: "Satılık veya kiralık", status: "Kiralik" });
  const noWord = makeRecord({ id: "neither", title: "Bahçeli ev", status: "Kiralik" });
  const always = () => true;

  /** A store whose writes finish only when the test says so. */
  function manualStore(records: PropertyRecord[]) {
    const pending: Array<() => void> = [];
    const upsertRecord = vi.fn(
      (_record: PropertyRecord) => new Promise<void>((resolve) => pending.push(resolve)),
    );
    const unused = () => Promise.reject(new Error("not part of a load"));
    return {
      pending,
      upsertRecord,
      loadRecords: vi.fn(async () => records),
      deleteRecord: unused,
      replaceAllRecords: unused,
    };
  }

  it("corrects a status the title contradicts, stores the list again, never on the mirror, and keeps the order", async () => {
    for (const record of [untouched, contradicted, bothWords, noWord])
      await store.upsertRecord(record);
    const loadedOrder = ids(await store.loadRecords());
    const before = new Date().toISOString();

    await ownerWith(true).loadAtStart(always);

    const after = new Date().toISOString();
    expect(steps).toEqual(["store load", ...loadedOrder.map((id) => `store ${id}`), "list"]);
    expect(ids(list)).toEqual(loadedOrder);
    const corrected = list.find((record) => record.id === "contradicted");
    expect(corrected?.status).toBe("Kiralik");
    expect(corrected!.updatedAt! >= before && corrected!.updatedAt! <= after).toBe(true);
    for (const record of [older, newer, untouched, bothWords, noWord]) {
      expect(list.find((item) => item.id === record.id)).toEqual(record);
    }
    const stored = bridge.db
      .prepare("SELECT status, updated_at FROM properties WHERE id = 'contradicted'")
      .all();
    expect(stored).toEqual([{ status: "Kiralik", updated_at: corrected?.updatedAt }]);
  });

  it("writes nothing when no title contradicts its status", async () => {
    for (const record of [untouched, bothWords, noWord]) await store.upsertRecord(record);
    const loaded = await store.loadRecords();

    await ownerWith(true).loadAtStart(always);

    expect(steps).toEqual(["store load", "list"]);
    expect(list).toEqual(loaded);
  });

  it("writes the corrected list back in order, each write finished before the next starts", async () => {
    const manual = manualStore([untouched, contradicted, noWord]);

    const load = ownerWith(true, manual).loadAtStart(always);
    for (let written = 1; written <= 3; written += 1) {
      await vi.waitFor(() => expect(manual.upsertRecord).toHaveBeenCalledTimes(written));
      await Promise.resolve();
      expect(manual.upsertRecord).toHaveBeenCalledTimes(written);
      expect(steps).not.toContain("list");
      manual.pending[written - 1]?.();
    }
    await load;

    const written = manual.upsertRecord.mock.calls.map(([record]) => record);
    expect(written.map((record) => [record.id, record.status])).toEqual([
      ["agrees", "Satilik"],
      ["contradicted", "Kiralik"],
      ["neither", "Kiralik"],
    ]);
    expect(written[0]).toBe(untouched);
    expect(written[1]?.updatedAt).not.toBe(contradicted.updatedAt);
    expect(list).toEqual(written);
  });

  it.each<[string, (call: { command: string }) => boolean]>([
    ["the records cannot be read", (call) => call.command === "plugin:sql|select"],
    ["a write-back fails", (call) => call.command === "plugin:sql|execute"],
  ])("empties the list and passes the failure on when %s", async (_why, failing) => {
    await store.upsertRecord(contradicted);
    bridge.failWhen(failing);

    await expect(ownerWith(true).loadAtStart(always)).rejects.toBe("database is locked");

    expect(steps.at(-1)).toBe("list");
    expect(list).toEqual([]);
  });
});
