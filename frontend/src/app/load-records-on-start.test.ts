import { afterEach, describe, expect, it, vi } from "vitest";

import type { PropertyRecord } from "../records/property-record";
import { createRecordStore } from "../records/record-store";
import type { RecordStore } from "../records/record-store";
import { makeRecord } from "../testing/record-fixtures";
import { installSqlBridgeDouble } from "../testing/sql-bridge-double";
import type { SqlBridgeDouble } from "../testing/sql-bridge-double";
import { loadRecordsOnStart } from "./load-records-on-start";
import type { StartupLoadTarget } from "./load-records-on-start";

const failureNotice = "Veritabani baglantisi kurulamadigi icin demo verisi gosteriliyor.";

function target(mounted = true) {
  return {
    isMounted: () => mounted,
    setRecordList: vi.fn<StartupLoadTarget["setRecordList"]>(),
    setNotice: vi.fn<StartupLoadTarget["setNotice"]>(),
    setLoading: vi.fn<StartupLoadTarget["setLoading"]>(),
  };
}

/** A store whose writes finish only when the test says so. */
function manualStore(records: PropertyRecord[]) {
  const pending: Array<() => void> = [];
  const upsertRecord = vi.fn(
    (_record: PropertyRecord) => new Promise<void>((resolve) => pending.push(resolve)),
  );
  return { pending, upsertRecord, loadRecords: vi.fn(async () => records) };
}

const untouched = makeRecord({ id: "agrees", title: "Satılık 3 oda", status: "Satilik" });
const contradicted = makeRecord({
  id: "contradicted",
  title: "KİRALIK DÜKKAN",
  status: "Satilik",
  updatedAt: "2020-01-01T00:00:00.000Z",
});
const bothWords = makeRecord({ id: "both", title: "Satılık veya kiralık", status: "Kiralik" });
const noWord = makeRecord({ id: "neither", title: "Bahçeli ev", status: "Kiralik" });

describe("loadRecordsOnStart", () => {
  let bridge: SqlBridgeDouble | null = null;
  afterEach(() => {
    bridge?.uninstall();
    bridge = null;
  });

  it("corrects a status the title contradicts, stores it with a fresh change time, and keeps the order", async () => {
    bridge = installSqlBridgeDouble();
    const store = createRecordStore();
    for (const record of [untouched, contradicted, bothWords, noWord])
      await store.upsertRecord(record);
    const loadedOrder = (await store.loadRecords()).map((record) => record.id);
    const screen = target();
    const before = new Date().toISOString();

    await loadRecordsOnStart(screen, store);

    const after = new Date().toISOString();
    const shown = screen.setRecordList.mock.calls[0]?.[0] ?? [];
    expect(shown.map((record) => record.id)).toEqual(loadedOrder);
    const corrected = shown.find((record) => record.id === "contradicted");
    expect(corrected?.status).toBe("Kiralik");
    expect(corrected!.updatedAt! >= before && corrected!.updatedAt! <= after).toBe(true);
    for (const record of [untouched, bothWords, noWord]) {
      expect(shown.find((item) => item.id === record.id)).toEqual(record);
    }
    const stored = bridge.db
      .prepare("SELECT status, updated_at FROM properties WHERE id = 'contradicted'")
      .all();
    expect(stored).toEqual([{ status: "Kiralik", updated_at: corrected?.updatedAt }]);
    expect(screen.setNotice).not.toHaveBeenCalled();
    expect(screen.setLoading).toHaveBeenCalledWith(false);
  });

  it("writes nothing when no title contradicts its status", async () => {
    const store = manualStore([untouched, bothWords, noWord]);
    const screen = target();

    await loadRecordsOnStart(screen, store);

    expect(store.upsertRecord).not.toHaveBeenCalled();
    expect(screen.setRecordList).toHaveBeenCalledWith([untouched, bothWords, noWord]);
  });

  it("writes the corrected list back in order, each write finished before the next starts", async () => {
    const store = manualStore([untouched, contradicted, noWord]);
    const screen = target();

    const load = loadRecordsOnStart(screen, store);
    for (let written = 1; written <= 3; written += 1) {
      await vi.waitFor(() => expect(store.upsertRecord).toHaveBeenCalledTimes(written));
      await Promise.resolve();
      expect(store.upsertRecord).toHaveBeenCalledTimes(written);
      expect(screen.setRecordList).not.toHaveBeenCalled();
      store.pending[written - 1]?.();
    }
    await load;

    const written = store.upsertRecord.mock.calls.map(([record]) => record);
    expect(written.map((record) => [record.id, record.status])).toEqual([
      ["agrees", "Satilik"],
      ["contradicted", "Kiralik"],
      ["neither", "Kiralik"],
    ]);
    expect(written[0]).toBe(untouched);
    expect(written[1]?.updatedAt).not.toBe(contradicted.updatedAt);
    expect(screen.setRecordList).toHaveBeenCalledWith(written);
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
    const screen = target();

    await loadRecordsOnStart(screen, store);

    expect(errorLog).toHaveBeenCalledWith("Kayitlar yuklenemedi:", message);
    expect(screen.setRecordList).toHaveBeenCalledWith([]);
    expect(screen.setNotice).toHaveBeenCalledWith(failureNotice);
    expect(screen.setLoading).toHaveBeenCalledWith(false);
  });

  it.each([
    ["after a load", async () => [untouched]],
    ["after a failure", () => Promise.reject("unable to open database file")],
  ])("applies nothing once the app is gone (%s)", async (_when, load) => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const screen = target(false);

    await loadRecordsOnStart(screen, { loadRecords: load, upsertRecord: async () => {} });

    expect(screen.setRecordList).not.toHaveBeenCalled();
    expect(screen.setNotice).not.toHaveBeenCalled();
    expect(screen.setLoading).not.toHaveBeenCalled();
  });
});
