import { describe, expect, it, vi } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import { recordsStorageKey } from "./fallback-records";
import { createRecordStore } from "./record-store";

function browserStore() {
  const invoke = vi.fn(() => Promise.reject("the database must not be touched"));
  return { invoke, store: createRecordStore({ invoke, isDesktopShell: () => false }) };
}

function storedList(): unknown {
  return JSON.parse(localStorage.getItem(recordsStorageKey) ?? "null");
}

function quotaError(): DOMException {
  return new DOMException("The quota has been exceeded.", "QuotaExceededError");
}

describe("the record store outside the desktop shell", () => {
  it("puts a new record first, keeps a changed one in its place and loads in stored order", async () => {
    const { invoke, store } = browserStore();
    const first = makeRecord({ id: "first", updatedAt: "2020-01-01T00:00:00.000Z" });
    const second = makeRecord({ id: "second", updatedAt: "2024-01-01T00:00:00.000Z" });
    await store.upsertRecord(first);
    await store.upsertRecord(second);

    await store.upsertRecord({
      ...first,
      title: "Yeni baslik",
      updatedAt: "2025-01-01T00:00:00.000Z",
    });

    const loaded = await store.loadRecords();
    expect(loaded.map((record) => [record.id, record.title])).toEqual([
      ["second", second.title],
      ["first", "Yeni baslik"],
    ]);
    expect(invoke).not.toHaveBeenCalled();
  });

  it("stores photos as an array inside each item and leaves an absent change time out", async () => {
    const { store } = browserStore();
    const record = makeRecord({ id: "a", images: ["data:image/png;base64,QQ==", "b.jpg"] });

    await store.upsertRecord(record);

    expect(storedList()).toEqual([record]);
    expect((storedList() as Array<Record<string, unknown>>)[0]).not.toHaveProperty("updatedAt");
  });

  it.each([
    ["that is not JSON", "{oops"],
    ["that is not an array", '{"id":"a"}'],
    ["that is empty", ""],
  ])("reads a stored value %s as empty and replaces it on the next write", async (_why, value) => {
    localStorage.setItem(recordsStorageKey, value);
    const { store } = browserStore();
    const record = makeRecord({ id: "only" });

    expect(await store.loadRecords()).toEqual([]);
    await store.upsertRecord(record);

    expect(storedList()).toEqual([record]);
  });

  it.each<
    [string, (store: ReturnType<typeof browserStore>["store"]) => Promise<unknown>, string[]]
  >([
    ["an upsert", (store) => store.upsertRecord(makeRecord({ id: "new" })), ["new", "a", "b"]],
    ["a removal", (store) => store.deleteRecord("a"), ["b"]],
    [
      "a replacement",
      (store) => store.replaceAllRecords((stored) => [makeRecord({ id: "r" }), ...stored]),
      ["r", "a", "b"],
    ],
  ])(
    "skips items that cannot be converted and keeps them as they are after %s",
    async (_write, write, ids) => {
      const a = makeRecord({ id: "a" });
      const b = makeRecord({ id: "b" });
      const unreadable = [null, 7, "metin", [1, 2]];
      localStorage.setItem(
        recordsStorageKey,
        JSON.stringify([a, unreadable[0], unreadable[1], b, unreadable[2], unreadable[3]]),
      );
      const { store } = browserStore();
      expect((await store.loadRecords()).map((record) => record.id)).toEqual(["a", "b"]);

      await write(store);

      expect((await store.loadRecords()).map((record) => record.id)).toEqual(ids);
      expect((storedList() as unknown[]).slice(ids.length)).toEqual(unreadable);
    },
  );

  it("drops every item with the id on delete, and writes an empty list on delete all", async () => {
    localStorage.setItem(
      recordsStorageKey,
      JSON.stringify([makeRecord({ id: "x" }), makeRecord({ id: "y" }), makeRecord({ id: "x" })]),
    );
    const { store } = browserStore();

    await store.deleteRecord("x");
    await store.deleteRecord("missing");
    expect((await store.loadRecords()).map((record) => record.id)).toEqual(["y"]);

    await store.deleteAllRecords();
    expect(localStorage.getItem(recordsStorageKey)).toBe("[]");
  });

  it("replaces the whole list in one write, merged against the list stored at that moment", async () => {
    const { store } = browserStore();
    await store.upsertRecord(makeRecord({ id: "old" }));
    // Another tab of the same browser writes after this one loaded its list.
    await browserStore().store.upsertRecord(makeRecord({ id: "other-tab" }));
    const setItem = vi.spyOn(Storage.prototype, "setItem");
    const replacement = [makeRecord({ id: "a" }), makeRecord({ id: "b" })];

    const result = await store.replaceAllRecords((stored) => [...replacement, ...stored]);

    expect(setItem).toHaveBeenCalledTimes(1);
    expect(result.map((record) => record.id)).toEqual(["a", "b", "other-tab", "old"]);
    expect(storedList()).toEqual(result);
  });

  it.each([
    [
      "upsertRecord",
      (store: ReturnType<typeof browserStore>["store"]) => store.upsertRecord(makeRecord()),
    ],
    [
      "deleteRecord",
      (store: ReturnType<typeof browserStore>["store"]) => store.deleteRecord("kept"),
    ],
    [
      "deleteAllRecords",
      (store: ReturnType<typeof browserStore>["store"]) => store.deleteAllRecords(),
    ],
    [
      "replaceAllRecords",
      (store: ReturnType<typeof browserStore>["store"]) =>
        store.replaceAllRecords(() => [makeRecord()]),
    ],
  ])(
    "%s passes a refused write to the caller and leaves the stored list as it was",
    async (_name, write) => {
      const { store } = browserStore();
      await store.upsertRecord(makeRecord({ id: "kept" }));
      const before = localStorage.getItem(recordsStorageKey);
      const error = quotaError();
      vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
        throw error;
      });

      await expect(write(store)).rejects.toBe(error);

      expect(localStorage.getItem(recordsStorageKey)).toBe(before);
    },
  );

  it("loads nothing and writes nothing where the window offers no web storage", async () => {
    const { store } = browserStore();
    const blocked = vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("blocked", "SecurityError");
    });
    try {
      await expect(store.upsertRecord(makeRecord())).resolves.toBeUndefined();
      await expect(store.loadRecords()).resolves.toEqual([]);
    } finally {
      // Before the shared clean-up clears web storage.
      blocked.mockRestore();
    }
  });
});
