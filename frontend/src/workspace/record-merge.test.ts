import { describe, expect, it } from "vitest";

import type { PropertyRecord } from "../records/property-record";
import { makeRecord } from "../testing/record-fixtures";
import { mergeRecordLists, recordMergeKey } from "./record-merge";

function record(id: string, listingNo: string): PropertyRecord {
  return makeRecord({ id, listingNo });
}

describe("recordMergeKey", () => {
  it.each([
    ["X1", "a", "listing:x1"],
    ["  X1 ", "a", "listing:x1"],
    ["ABI", "a", "listing:abi"],
    ["abı", "a", "listing:abı"],
    ["   ", "kayit-7", "id:kayit-7"],
    ["", "kayit-8", "id:kayit-8"],
  ])("listing number %j, id %j: %j", (listingNo, id, key) => {
    expect(recordMergeKey(record(id, listingNo))).toBe(key);
  });

  it("refuses a record whose listing number is not text", () => {
    const remote = { ...record("r", ""), listingNo: 42 } as unknown as PropertyRecord;
    expect(() => recordMergeKey(remote)).toThrow(TypeError);
  });
});

describe("mergeRecordLists", () => {
  it("puts every remote record first, then the first local record of each key not covered", () => {
    const a = record("a", "X1");
    const b = record("b", "");
    const c = record("c", " x1 ");
    const d = record("b", "");
    const e = record("e", "Y");
    const f = record("f", "y");
    expect(mergeRecordLists([c, d, e, f], [a, b])).toEqual([a, b, e]);
  });

  it("keeps two remote records of one listing number, and ABI beside abı", () => {
    const first = record("1", "K-9");
    const second = record("2", "k-9");
    const local = record("3", "ABI");
    const remote = record("4", "abı");
    expect(mergeRecordLists([local], [first, second, remote])).toEqual([
      first,
      second,
      remote,
      local,
    ]);
  });

  const earlier = "2025-03-01T10:00:00.000Z";
  const later = "2025-03-02T10:00:00.000Z";
  const timed = (id: string, listingNo: string, createdAt: string, updatedAt?: string) =>
    makeRecord({ id, listingNo, createdAt, updatedAt });

  it.each<[string, PropertyRecord, PropertyRecord, "local" | "remote"]>([
    [
      "the local edit is later",
      timed("l", "K", earlier, later),
      timed("r", "k", earlier, earlier),
      "local",
    ],
    [
      "the server's copy is later",
      timed("l", "K", earlier, earlier),
      timed("r", "K", earlier, later),
      "remote",
    ],
    [
      "both were changed at the same moment",
      timed("l", "K", earlier, later),
      timed("r", "K", earlier, later),
      "remote",
    ],
    [
      "only creation times, the local one later",
      timed("l", "K", later),
      timed("r", "K", earlier),
      "local",
    ],
    [
      "a local change beside a later remote creation",
      timed("l", "K", earlier, later),
      timed("r", "K", "2025-03-03T00:00:00Z"),
      "remote",
    ],
    [
      "the same moment written in another zone",
      timed("l", "K", earlier, "2025-03-02T13:00:00+03:00"),
      timed("r", "K", earlier, later),
      "remote",
    ],
    ["neither has a readable time", timed("l", "K", "dun"), timed("r", "K", "bugun"), "remote"],
    [
      "only the local copy has a readable time",
      timed("l", "K", earlier),
      timed("r", "K", "bugun"),
      "local",
    ],
  ])("keeps the later copy of one listing when %s", (_case, local, remote, kept) => {
    const other = record("o", "O-1");
    expect(mergeRecordLists([local, other], [remote])).toEqual([
      kept === "local" ? local : remote,
      other,
    ]);
  });

  it("puts a newer local copy in the place of every older remote copy of its listing, once", () => {
    const before = record("0", "A");
    const first = timed("1", "K", earlier);
    const second = timed("2", "k", earlier, earlier);
    const after = record("3", "B");
    const local = timed("2", " K ", earlier, later);
    expect(mergeRecordLists([local], [before, first, second, after])).toEqual([
      before,
      local,
      after,
    ]);
    // One remote copy as late as the local one keeps all remote copies, as without times.
    const latest = timed("4", "K", earlier, later);
    expect(mergeRecordLists([local], [first, latest])).toEqual([first, latest]);
  });

  it("fails as a whole for a remote record without a text listing number", () => {
    const broken = { id: "x" } as unknown as PropertyRecord;
    expect(() => mergeRecordLists([record("l", "L")], [broken])).toThrow(TypeError);
  });
});
