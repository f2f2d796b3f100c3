import { describe, expect, it } from "vitest";

import { htmlToText } from "./html-text";
import { escapePattern } from "./import-text";
import { findLabeledValue, findPrice, firstMatch, LabeledValues } from "./labeled-values";
import { titleAreaPattern, titleFloorPattern, titleRoomsPattern } from "./title-patterns";

// The scans of page texts and titles work in linear time; on short texts built from the pieces that
// matter to them they must give just what the plain patterns give.

/** Texts of up to `pieces` pieces drawn from `alphabet`, the same on every run. */
function texts(seed: number, alphabet: readonly string[], pieces: number, count = 2000): string[] {
  let state = seed;
  const next = (below: number) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % below;
  };
  return Array.from({ length: count }, () =>
    Array.from({ length: next(pieces + 1) }, () => alphabet[next(alphabet.length)]).join(""),
  );
}

function plainPageText(html: string): string {
  return html
    .replace(/<script[\s\S]*?<\/script>/gi, " ")
    .replace(/<style[\s\S]*?<\/style>/gi, " ")
    .replace(/<(br|\/p|\/div|\/li|\/tr|\/h\d)>/gi, "\n")
    .replace(/<[^>]+>/g, " ")
    .replace(/\u00A0/g, " ")
    .replace(/[ \t]+/g, " ")
    .replace(/\n\s+/g, "\n")
    .replace(/\n{2,}/g, "\n")
    .trim();
}

function plainLabeledValue(text: string, labels: readonly string[]): string {
  for (const label of labels) {
    const match = new RegExp(`${escapePattern(label)}\\s*:?\\s*([^\\n]+)`, "i").exec(text);
    if (match) return (match[1] ?? "").trim();
  }
  return "";
}

function plainPrice(text: string): string {
  for (const match of text.matchAll(/\b\d[\d.\s,]*\s*(?:TL|\u20BA)\b/gi)) {
    const amount = match[0].replace(/\s+/g, " ").trim();
    if (amount.replace(/\D/g, "").length >= 5) return amount;
  }
  return "";
}

describe("linear scans agree with the plain patterns", () => {
  it("page text of markup without references", () => {
    const alphabet = ["<", ">", "<>", "a", " ", "\n", "\t", "\u00A0", "<div", "</div>", "<br>"];
    alphabet.push("</p>", "</H2>", "<script", "<SCRIPT>", "</script>", "</Script>", "<style");
    alphabet.push("</style>", "</STYLE");
    for (const html of texts(1, alphabet, 24)) expect(htmlToText(html)).toBe(plainPageText(html));
  });

  it("labelled values", () => {
    const alphabet = [
      "İlan No",
      "ilan NO",
      "Kat",
      ":",
      " ",
      "\n",
      "\n\n",
      "\t",
      "\u2003",
      "x",
      "5",
    ];
    const labelLists = [["İlan No"], ["Kat", "İlan No"], ["n"], [":"], [" "], ["\n"], [""]];
    for (const text of texts(2, alphabet, 14))
      for (const labels of labelLists)
        expect(findLabeledValue(text, labels)).toBe(plainLabeledValue(text, labels));
  });

  it("labelled values of one text searched for all label lists at once", () => {
    const alphabet = [
      "İlan No",
      "ilan",
      "İlan Durumu",
      "Durum",
      "Oda",
      "Oda Sayısı",
      ":",
      " ",
      "\n",
    ];
    alphabet.push("x", "ODA SAYISI", "durumu");
    const labelLists = [
      ["Durum", "İlan Durumu"],
      ["İlan No", "Ilan No"],
      ["Oda Sayısı", "Oda Sayisi", "Oda"],
      ["İlan", "n"],
      [""],
    ];
    for (const text of texts(5, alphabet, 12)) {
      const values = new LabeledValues(text, labelLists.flat());
      for (const labels of labelLists)
        expect(values.value(labels)).toBe(plainLabeledValue(text, labels));
    }
  });

  it("prices", () => {
    const alphabet = ["1", "12", "12345", ".", ",", " ", "\n", "\u00A0", "TL", "tl", "₺", "a", "_"];
    for (const text of texts(3, alphabet, 16)) expect(findPrice(text)).toBe(plainPrice(text));
  });

  it("the title's area, rooms and floor", () => {
    const alphabet = ["1", "23", ".", " ", "\n", "m", "M", "²", "2", "+", "kat", "KAT", "a", "k"];
    alphabet.push("zemin kat", "Giriş Kat", "yüksek giriş", "YUKSEK GIRIS");
    const plain = [
      [titleAreaPattern, /(\d+)\s*m[²2]/i],
      [titleRoomsPattern, /(\d+\s*\+\s*\d+)/],
      [
        titleFloorPattern,
        /(\d+\.?\s*kat|zemin kat|giriş kat|giris kat|yüksek giriş|yuksek giris)/i,
      ],
    ] as const;
    for (const title of texts(4, alphabet, 12))
      for (const [pattern, written] of plain)
        expect(firstMatch(title, [pattern])).toBe(firstMatch(title, [written]));
  });
});
