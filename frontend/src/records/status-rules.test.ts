import { describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import { guessStatus, statusFromTitle, statusKey, statusLabel } from "./status-rules";

describe("guessStatus", () => {
  it.each<[string, Array<string | null | undefined>, string]>([
    ["first text names only for sale", ["Satılık villa", "Kiralık"], "Satilik"],
    ["text naming both is passed over", ["Satılık veya kiralık daire", "KİRALIK"], "Kiralik"],
    ["empty and blank texts are dropped", ["", "   ", "Kiralık işyeri"], "Kiralik"],
    [
      "counts decide: 2 against 3",
      ["satılık ve kiralık", "kiralık, kiralık ya da satılık"],
      "Kiralik",
    ],
    ["a tie gives for sale", ["satılık kiralık"], "Satilik"],
    ["no word at all, a missing text", ["Bahçeli ev", undefined], "Satilik"],
    ["word inside a longer word", ["SATILIKTIR"], "Satilik"],
    ["no texts at all", [], "Satilik"],
    ["only empty or missing texts", ["", null, " \t"], "Satilik"],
    ["dotless and dotted capitals", ["KIRALIK"], "Kiralik"],
    [
      "all texts name both, counts decide",
      ["satılık kiralık", "kiralık satılık kiralık"],
      "Kiralik",
    ],
  ])("%s", (_why, texts, expected) => {
    expect(guessStatus(...texts)).toBe(expected);
  });
});

describe("statusFromTitle", () => {
  it.each([
    ["Satılık 3 oda", "Satilik"],
    ["KİRALIK DÜKKAN", "Kiralik"],
    ["Satılık veya kiralık", null],
    ["Bahçeli ev", null],
  ])("%j → %j", (title, expected) => {
    expect(statusFromTitle(makeRecord({ title }))).toBe(expected);
  });
});

describe("statusKey", () => {
  it.each([
    ["Satilik", "satilik"],
    ["  SATILIK  ", "satilik"],
    ["Kiralık", "kiralik"],
    ["KİRALIK", "kiralik"],
  ])("%j → %j", (text, expected) => {
    expect(statusKey(text)).toBe(expected);
  });
});

describe("statusLabel", () => {
  it.each([
    ["Satilik", "Satılık"],
    ["Kiralik", "Kiralık"],
    ["satilik", "Kiralık"],
    ["", "Kiralık"],
  ])("%j → %j", (status, expected) => {
    expect(statusLabel(status)).toBe(expected);
  });
});
