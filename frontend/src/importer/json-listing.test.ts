import { describe, expect, it } from "vitest";

import { findListingObject, mapObjectToListing, pickByKeyHint } from "./json-listing";

describe("findListingObject", () => {
  it.each<[string, string, unknown]>([
    [
      "the first listing-like object of an array",
      '[{"x":1},{"ilan_no":"A"},{"baslik":"B"}]',
      { ilan_no: "A" },
    ],
    ["a nested object under unrelated names", '{"data":{"items":[{"Price":5}]}}', { Price: 5 }],
    ["Turkish capitals in names", '{"BAŞLIK":"x"}', { BAŞLIK: "x" }],
    ["no listing-like names", '{"a":{"b":[1,"c"]}}', null],
    ["not an object at all", '"ilan"', null],
  ])("%s", (_why, json, expected) => {
    expect(findListingObject(JSON.parse(json))).toEqual(expected);
  });

  it("takes members in text order with integer names first", () => {
    const found = findListingObject(
      JSON.parse('{"b":{"oda":"b"},"2":{"oda":"2"},"1":{"oda":"1"}}'),
    );
    expect(found).toEqual({ oda: "1" });
  });
});

describe("pickByKeyHint", () => {
  it.each<[string, Record<string, unknown>, string[], string]>([
    ["a number becomes its decimal text", { Fiyat: 1250000.5 }, ["fiyat"], "1250000.5"],
    ["null passes to the next hint", { fiyat: null, price: " 9 " }, ["fiyat", "price"], "9"],
    ["only the first member containing the hint counts", { kategori: {}, kat: "3" }, ["kat"], ""],
    ["a hint inside a longer name", { guid: "g-1" }, ["id"], "g-1"],
    ["Turkish lower case of names: İ", { İLÇE: "Merkez" }, ["ilçe"], "Merkez"],
    ["true and arrays give nothing", { a: true, b: ["x"] }, ["a", "b"], ""],
  ])("%s", (_why, object, hints, expected) => {
    expect(pickByKeyHint(object, hints)).toBe(expected);
  });
});

describe("pickByKeyHint on names that lower-case differently inside a longer text", () => {
  it.each<[string, Record<string, unknown>, string[], string]>([
    ["a capital sigma ending a name lowers as final", { ΟΔΟΣ: "a", ΑΒ: "b" }, ["ς"], "a"],
    ["a capital sigma starting a name does not", { ΑΣ: "a", ΣΑ: "b" }, ["σα"], "b"],
    ["an I with a combining dot above becomes i", { "I\u0307": "a", KAT: "3" }, ["kat"], "3"],
    ["a NUL inside a name", { "x\0id": "7" }, ["id"], "7"],
    ["a hint never spans two names", { xa: "1", b: "2" }, ["a\0b"], ""],
    ["an empty hint takes the first member", { a: "1", b: "2" }, [""], "1"],
    ["no members", {}, ["", "id"], ""],
  ])("%s", (_why, object, hints, expected) => {
    expect(pickByKeyHint(object, hints)).toBe(expected);
  });
});

describe("mapObjectToListing", () => {
  it("reads every field by its hints", () => {
    const listing = mapObjectToListing(
      JSON.parse(`{
        "ilan_no": "A-1", "yetki_no": "Y9", "eids": 77, "baslik": "Kiralık 2+1 Daire",
        "fiyat": "25.000 TL", "sehir": "Antalya", "ilce": "Muratpaşa", "durum": "Satılık",
        "brut_m2": "120 m²", "oda": "2+1", "banyo": "1", "kat": "3", "site_adi": "Gül Sitesi",
        "tapu": "Kat Mülkiyetli", "aciklama": "Ferah daire", "resimler": ["a.jpg"]
      }`),
    );
    expect(listing).toEqual({
      listingNo: "A-1",
      propertyAuthorizationNo: "Y9",
      eidsNo: "77",
      title: "Kiralık 2+1 Daire",
      price: "25.000 TL",
      city: "Antalya",
      district: "Muratpaşa",
      status: "Kiralik",
      squareMeters: "120",
      rooms: "2+1",
      bathrooms: "1",
      floor: "3",
      siteName: "Gül Sitesi",
      deedStatus: "Kat Mülkiyetli",
      description: "Ferah daire",
      images: [],
    });
  });

  it("lets il find ilan_no when no name holds sehir, and status fall to the type", () => {
    const listing = mapObjectToListing({ ilan_no: "5", title: "Ev", type: "kiralik" });
    expect([listing.city, listing.status]).toEqual(["5", "Kiralik"]);
  });
});
