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

  it("fails as a whole for a remote record without a text listing number", () => {
    const broken = { id: "x" } as unknown as PropertyRecord;
    expect(() => mergeRecordLists([record("l", "L")], [broken])).toThrow(TypeError);
  });
});
