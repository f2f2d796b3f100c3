import { describe, expect, it } from "vitest";

import type { PropertyDraft } from "../records/property-draft";
import { emptyDraft } from "../records/property-draft";
import { validateDraft } from "./validate-draft";

const priceMessage = "Fiyat sayisal bir deger icermeli.";
const areaMessage = "m2 pozitif sayi olmali.";

function draftWith(fields: Partial<PropertyDraft>): PropertyDraft {
  return { ...emptyDraft(), listingNo: "AB-1", title: "Daire", price: "100 TL", ...fields };
}

describe("validateDraft", () => {
  it.each([
    ["1.250.000 TL", []],
    ["TL", [priceMessage]],
    ["0", [priceMessage]],
    ["0,00", [priceMessage]],
    ["", [priceMessage]],
    ["yaklasik 5 bin", []],
  ])("price %j gives %j", (price, expected) => {
    expect(validateDraft(draftWith({ price }))).toEqual(expected);
  });

  it.each([
    ["", []],
    ["120", []],
    ["120,5", []],
    ["120.5", []],
    ["0", [areaMessage]],
    ["0,0", [areaMessage]],
    ["12,5,5", [areaMessage]],
    ["120 m2", [areaMessage]],
    [" ", [areaMessage]],
    ["١٢٠", [areaMessage]],
  ])("m2 %j gives %j", (squareMeters, expected) => {
    expect(validateDraft(draftWith({ squareMeters }))).toEqual(expected);
  });

  it("lists every failed check in the fixed order, a blank listing number included", () => {
    const draft = draftWith({ listingNo: "   ", title: " ", price: "TL", squareMeters: "0" });
    expect(validateDraft(draft)).toEqual([
      "Ilan no zorunlu.",
      "Baslik zorunlu.",
      priceMessage,
      areaMessage,
    ]);
  });
});
