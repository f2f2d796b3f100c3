import { describe, expect, it } from "vitest";

import { makeListing } from "../testing/parsed-listing";
import type { ParsedListing } from "./import-types";
import { isAcceptableTitle, isValidListing } from "./listing-validity";

describe("isAcceptableTitle", () => {
  it.each([
    ["Satılık 3+1 Daire", true],
    ["  Bahçeli   villa ", true],
    ["", false],
    [" \n ", false],
    ["Basliksiz  ilan", false],
    ["12345", false],
    ["- 120 -", false],
    ["Şişli", true],
    ["Çığ", false],
    ["Satilik", false],
    ["PORTFÖY", false],
    ["Satilik daire", true],
  ])("%j: %s", (title, expected) => {
    expect(isAcceptableTitle(title)).toBe(expected);
  });
});

describe("isValidListing", () => {
  const twelveWords = "bir iki uc dort bes alti yedi sekiz dokuz on onbir oniki";
  it.each<[string, Partial<ParsedListing>, boolean]>([
    ["a price of 4 digits", { price: "1.250 TL" }, true],
    ["no listing number", { listingNo: "  " }, false],
    ["a title of digits", { title: "2024" }, false],
    ["a bare category title", { title: "Satilik" }, false],
    [
      "3-digit price, long description and rooms",
      { price: "950", description: twelveWords, rooms: "3+1" },
      true,
    ],
    [
      "3-digit price, long description and area",
      { price: "", description: twelveWords, squareMeters: "85" },
      true,
    ],
    [
      "description of 11 words",
      { price: "", description: "a b c d e f g h i j k", rooms: "3+1" },
      false,
    ],
    [
      "long description without area or rooms",
      { price: "", description: twelveWords, rooms: "3" },
      false,
    ],
  ])("%s", (_why, fields, expected) => {
    expect(isValidListing(makeListing(fields))).toBe(expected);
  });
});
