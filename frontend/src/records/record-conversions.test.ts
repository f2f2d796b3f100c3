import { describe, expect, it } from "vitest";

import {
  normalizeStoredRecord,
  parseImagesJson,
  rowToRecord,
  serializeImages,
} from "./record-conversions";

describe("parseImagesJson", () => {
  it.each<[unknown, string[]]>([
    ['["a","b"]', ["a", "b"]],
    ['[1,"one"]', ["one"]],
    ["not json", []],
    ['{"0":"a"}', []],
    ['"a"', []],
    ["", []],
    [null, []],
    [42, []],
    // Texts near the written form, which are cut at their quotes or parsed, with the same outcome.
    ['[""]', [""]],
    ['["","a",""]', ["", "a", ""]],
    ['["ş","😀 \\u00e7"]', ["ş", "😀 ç"]],
    ['["a\\",\\"b"]', ['a","b']],
    ['["a" ,"b"]', ["a", "b"]],
    ['[ "a"]', ["a"]],
    ['["a"] ', ["a"]],
    ['["a"]x"]', []],
    ['["]', []],
    ['["a","]', []],
    ['["a"","b"]', []],
    ['["a""b"]', []],
    ['["a","b"', []],
    ['["tab\there"]', []],
  ])("%j → %j", (value, expected) => {
    expect(parseImagesJson(value)).toEqual(expected);
  });

  it("is the inverse of serializeImages, which adds no spaces", () => {
    const images = ["data:image/png;base64,QQ==", "https://example.com/a b.jpg"];
    expect(serializeImages(images)).toBe(
      '["data:image/png;base64,QQ==","https://example.com/a b.jpg"]',
    );
    expect(parseImagesJson(serializeImages(images))).toEqual(images);
  });
});

describe("rowToRecord", () => {
  it("reads NULL and missing columns as empty text and numbers as their decimal text", () => {
    const record = rowToRecord({
      id: 7,
      listing_no: null,
      title: "Ev",
      price: 1250000.5,
      status: null,
      images_json: null,
      created_at: "2024-01-01T00:00:00.000Z",
      updated_at: null,
    });

    expect(record).toMatchObject({
      id: "7",
      listingNo: "",
      price: "1250000.5",
      ownerNote: "",
      status: "Satilik",
    });
    expect(record.images).toEqual([]);
    expect(record).not.toHaveProperty("updatedAt");
  });

  it("gives a row without a creation time the current time", () => {
    const before = new Date().toISOString();
    const { createdAt } = rowToRecord({ id: "a" });
    expect(createdAt >= before && createdAt <= new Date().toISOString()).toBe(true);
  });
});

describe("normalizeStoredRecord", () => {
  it("fills what an item lacks: empty text, a new id, the current time, for sale, no photos", () => {
    const record = normalizeStoredRecord({ title: "Ev", status: "kiralik", images: "x" });

    expect(record.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(record).toMatchObject({ title: "Ev", listingNo: "", status: "Satilik", images: [] });
    expect(Number.isNaN(Date.parse(record.createdAt))).toBe(false);
    expect(record).not.toHaveProperty("updatedAt");
  });

  it("keeps a stored change time and the exact for-rent status", () => {
    expect(
      normalizeStoredRecord({ id: "a", status: "Kiralik", updatedAt: "2024-02-02T00:00:00.000Z" }),
    ).toMatchObject({ id: "a", status: "Kiralik", updatedAt: "2024-02-02T00:00:00.000Z" });
  });

  it.each([null, 3, "text", []])("refuses an item that is not an object: %j", (item) => {
    expect(() => normalizeStoredRecord(item)).toThrow();
  });
});
