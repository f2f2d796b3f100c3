import { afterEach, describe, expect, it, vi } from "vitest";

import type { PropertyRecord } from "../records/property-record";
import type { RecordMirror } from "../records/record-mirror";
import type { RecordOwnerStore } from "../records/record-owner";
import { createRecordOwner } from "../records/record-owner";
import { createRecordStore } from "../records/record-store";
import type { RecordStore } from "../records/record-store";
import { makeRecord } from "../testing/record-fixtures";
import { installSqlBridgeDouble } from "../testing/sql-bridge-double";
import type { SqlBridgeDouble } from "../testing/sql-bridge-double";
import { loadRecordsOnStart } from "./load-records-on-start";
import type { StartupLoadTarget } from "./load-records-on-start";

const failureNotice = "Veritabani baglantisi kurulamadigi icin demo verisi gosteriliyor.";

const noMirror: RecordMirror = {
  active: false,
  push: async (record) => record,
  remove: async () => {},
};

function target(mounted = true) {
  return {
    isMounted: () => mounted,
    setNotice: vi.fn<StartupLoadTarget["setNotice"]>(),
    setLoading: vi.fn<StartupLoadTarget["setLoading"]>(),
  };
}

/** The records' owner on `store`, its list a spy. */
function ownerOn(store: RecordOwnerStore) {
  const setRecordList = vi.fn<(next: PropertyRecord[]) => void>();
  const records = createRecordOwner({
    store,
    mirror: () => noMirror,
    setRecordList: (next) => setRecordList(typeof next === "function" ? next([]) : next),
  });
  return { records, setRecordList };
}

const contradicted = makeRecord({ id: "contradicted", title: "KİRALIK DÜKKAN", status: "Satilik" });

describe("loadRecordsOnStart", () => {
  let bridge: SqlBridgeDouble | null = null;
  afterEach(() => {
    bridge?.uninstall();
    bridge = null;
  });

  it("shows the owner's records and ends the loading without a notice", async () => {
    bridge = installSqlBridgeDouble();
    const store = createRecordStore();
    await store.upsertRecord(contradicted);
    const { records, setRecordList } = ownerOn(store);
    const screen = target();

    await loadRecordsOnStart(screen, records);

    expect(setRecordList.mock.calls[0]?.[0].map((record) => record.status)).toEqual(["Kiralik"]);
    expect(screen.setNotice).not.toHaveBeenCalled();
    expect(screen.setLoading).toHaveBeenCalledWith(false);
  });

  it.each<[string, (sql: SqlBridgeDouble, store: RecordStore) => Promise<void>, string]>([
    [
      "the database cannot be opened",
      async (sql) =>
        sql.failWhen((call) => call.command === "plugin:sql|load", "unable to open database file"),
      "unable to open database file",
    ],
    [
      "a write-back fails",
      async (sql, store) => {
        await store.upsertRecord(contradicted);
        sql.failWhen(
          (call) => String(call.args.query).startsWith("INSERT"),
          "database or disk is full",
        );
      },
      "database or disk is full",
    ],
  ])("shows an empty list and the notice when %s", async (_why, arrange, message) => {
    bridge = installSqlBridgeDouble();
    const store = createRecordStore();
    await arrange(bridge, store);
    const errorLog = vi.spyOn(console, "error").mockImplementation(() => {});
    const { records, setRecordList } = ownerOn(store);
    const screen = target();

    await loadRecordsOnStart(screen, records);

    expect(errorLog).toHaveBeenCalledWith("Kayitlar yuklenemedi:", message);
    expect(setRecordList).toHaveBeenCalledWith([]);
    expect(screen.setNotice).toHaveBeenCalledWith(failureNotice);
    expect(screen.setLoading).toHaveBeenCalledWith(false);
  });

  it.each([
    ["after a load", async () => [contradicted]],
    ["after a failure", () => Promise.reject("unable to open database file")],
  ])("applies nothing once the app is gone (%s)", async (_when, load) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const unused = () => Promise.reject(new Error("not part of a load"));
    const { records, setRecordList } = ownerOn({
      loadRecords: load,
      upsertRecord: async () => {},
      deleteRecord: unused,
      replaceAllRecords: unused,
    });
    const screen = target(false);

    await loadRecordsOnStart(screen, records);

    expect(setRecordList).not.toHaveBeenCalled();
    expect(screen.setNotice).not.toHaveBeenCalled();
    expect(screen.setLoading).not.toHaveBeenCalled();
  });
});
