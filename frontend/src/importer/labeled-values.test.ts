import { describe, expect, it } from "vitest";

import {
  cleanLabeledValue,
  findLabeledValue,
  findPrice,
  firstMatch,
  isNoiseValue,
} from "./labeled-values";

describe("findLabeledValue", () => {
  it.each<[string, string, string[], string]>([
    ["value after a colon", "İlan No : 12345\nFiyat", ["İlan No"], "12345"],
    ["label ending its line takes the next line", "İlan No\n  A-77 \nx", ["İlan No"], "A-77"],
    ["the plain label is tried second", "Ilan No: 9", ["İlan No", "Ilan No"], "9"],
    [
      "an earlier label wins even when it stands later",
      "Kat: 3\nBulunduğu Kat: 5",
      ["Bulunduğu Kat", "Kat"],
      "5",
    ],
    ["a label matches inside a longer word", "İlan Durumu: Kiralık", ["Durum"], "u: Kiralık"],
    [
      "case-insensitive for ASCII and ş",
      "TAŞıNMAZ yetki belge NO: 44",
      ["Taşınmaz Yetki Belge No"],
      "44",
    ],
    ["dotless ı does not match I", "ODA SAYISI: 3+1", ["Oda Sayısı"], ""],
    ["special characters are literal", "Fiyat (TL): 5", ["Fiyat (TL)"], "5"],
    ["no label found", "Baslik", ["İlan No"], ""],
    [
      "a label followed only by line feeds is not found",
      "Kat: 2\nİlan No\n\n\n",
      ["İlan No", "Kat"],
      "2",
    ],
    [
      "a blank before the line feeds makes it found, empty",
      "Kat: 2\nİlan No \n\n",
      ["İlan No", "Kat"],
      "",
    ],
    ["a colon before the line feeds is the value", "Kat: 2\nİlan No:\n\n", ["İlan No", "Kat"], ":"],
    ["a colon and a blank give empty", "Kat: 2\nİlan No \t:\u2003\n", ["İlan No", "Kat"], ""],
    ["empty lines are passed over", "İlan No\n\n5", ["İlan No"], "5"],
    ["the next line may hold the label again", "İlan No\n\nİlan No: 7", ["İlan No"], "İlan No: 7"],
    ["only one colon is passed over", "İlan No :  : 4", ["İlan No"], ": 4"],
  ])("%s", (_why, text, labels, expected) => {
    expect(findLabeledValue(text, labels)).toBe(expected);
  });
});

describe("isNoiseValue and cleanLabeledValue", () => {
  it.each([
    ["", true],
    ["Mahalle / Semt", true],
    ["Fiyata Gore Sirala", true],
    ["Bize ILETISIM", true],
    ["iletişim formu", true],
    ["İletişim", false],
    ["Kategori Seçimi", true],
    ["Kat Mülkiyetli", false],
  ])("%j is noise: %s", (value, noise) => {
    expect(isNoiseValue(value)).toBe(noise);
    expect(cleanLabeledValue(` ${value} `)).toBe(noise ? "" : value.trim());
  });
});

describe("firstMatch", () => {
  it.each<[string, string, RegExp[], string]>([
    ["a group is taken", "3+1 daire 120 m2", [/(\d+)\s*m[²2]/i], "120"],
    [
      "the first matching pattern decides",
      "zemin kat 2. kat",
      [/(yok)/, /(\d+\.?\s*kat)/i],
      "2. kat",
    ],
    ["without a group the whole match", "Daire 5 KAT", [/\d+ kat/i], "5 KAT"],
    ["no match gives empty", "Daire", [/(\d+)/], ""],
  ])("%s", (_why, text, patterns, expected) => {
    expect(firstMatch(text, patterns)).toBe(expected);
  });
});

describe("findPrice", () => {
  it.each([
    ["an amount with dots and TL", "Fiyat 2.450.000 TL pesin", "2.450.000 TL"],
    ["an amount spread over lines is collapsed", "Fiyat\n3.250.000\nTL", "3.250.000 TL"],
    ["fewer than 5 digits are passed over", "Aidat 1.250 TL, fiyat 12.500 tl", "12.500 tl"],
    ["lira sign followed by a letter", "Fiyat 950000 ₺x", "950000 ₺"],
    ["lira sign at the end has no word boundary", "Fiyat 950000 ₺", ""],
    ["a number inside a word does not start an amount", "A123456 TL", ""],
    ["no amount", "Fiyat sorunuz", ""],
    [
      "a table of figures runs into the amount after it",
      "1 2.500 145\n2 3.500 145\n12 TL",
      "1 2.500 145 2 3.500 145 12 TL",
    ],
    ["a table of figures without TL", "1 2.500 145\n2 3.500 145\n", ""],
    [
      "the search goes on after a short amount",
      "Aidat 1.250 TL\n1\n2 3 125.000 TL",
      "1 2 3 125.000 TL",
    ],
    ["TL inside a word is no currency", "12 TLx 345.678 TL", "345.678 TL"],
    ["a no-break space and a decimal comma", "1.000.000,50\u00A0TL.", "1.000.000,50 TL"],
  ])("%s", (_why, text, expected) => {
    expect(findPrice(text)).toBe(expected);
  });
});
