import { describe, expect, it } from "vitest";

import type { PropertyRecord } from "../records/property-record";
import { makeRecord } from "../testing/record-fixtures";
import { filterRecords } from "./filter-records";

const sale = makeRecord({
  title: "Bahceli ev",
  status: "Satilik",
  city: "İzmir",
  district: "Karşıyaka",
  ownerEmail: "sahip@example.com",
  ownerNote: "anahtar komsuda",
  heating: "Kombi",
});
const rent = makeRecord({
  title: "Dükkan",
  status: "Kiralik",
  city: "Ankara",
  district: "Çankaya",
  listingNo: "İST-9",
  customerName: "Ayşe Yılmaz",
  price: "25.000 TL",
});
const records = [sale, rent];

describe("filterRecords", () => {
  it.each<[string, string, PropertyRecord[]]>([
    ["satilik typed without Turkish letters", "satilik", [sale]],
    ["satılık with the dotless ı", "satılık", []],
    ["city and district joined by one blank", "ankara çankaya", [rent]],
    ["upper-case search by Turkish rules", "İZMİR", [sale]],
    ["a capital I lower-cases to the dotless ı", "IZMIR", []],
    ["a dotted İ in the listing number", "ist-9", [rent]],
    ["the customer's name", "  yılmaz ", [rent]],
    ["heating", "kombi", [sale]],
    ["blanks only", "   ", records],
    ["an owner's e-mail is not searched", "sahip@example.com", []],
    ["the owner's note is not searched", "anahtar", []],
    ["the price is not searched", "25.000", []],
  ])("%s", (_, search, expected) => {
    expect(filterRecords(records, search)).toEqual(expected);
  });

  it("treats a missing field as empty text", () => {
    const partial = {
      ...makeRecord({ title: "Villa" }),
      siteName: undefined,
    } as unknown as PropertyRecord;
    expect(filterRecords([partial], "villa")).toEqual([partial]);
    expect(filterRecords([partial], "undefined")).toEqual([]);
  });

  it("finds an edited record by its new text, not its former one", () => {
    expect(filterRecords(records, "dükkan")).toEqual([rent]);
    const edited = { ...rent, title: "Ofis" };
    const list = [sale, edited];
    expect(filterRecords(list, "dükkan")).toEqual([]);
    expect(filterRecords(list, "ofis")).toEqual([edited]);
  });
});
