import { describe, expect, it } from "vitest";

import { detectCityDistrict } from "./city-district";
import { cleanDescriptionLines, findDescription } from "./listing-description";

const title = "Satılık 3+1 Daire Deniz Manzaralı";

describe("cleanDescriptionLines", () => {
  it("keeps the lines after the heading without title, furniture, category words and numbers", () => {
    const text = [
      "Menü",
      "Açıklama",
      "  satılık 3+1   daire deniz manzaralı ",
      "Geniş salon ve  balkon.",
      "Benzer İlanlar",
      "Daire",
      "Detaylı Arama",
      "12345",
      "Muratpaşa-Antalya 2024 ilan",
      "antalya-muratpaşa 77",
      "Doğalgaz kombili.",
    ].join("\n");
    expect(cleanDescriptionLines(text, title, "Antalya", "Muratpaşa")).toBe(
      "Geniş salon ve  balkon.\nantalya-muratpaşa 77\nDoğalgaz kombili.",
    );
  });

  it("uses every line when there is no heading, and keeps at most 12", () => {
    const lines = Array.from({ length: 15 }, (_, index) => `Satir ${index + 1}`);
    expect(cleanDescriptionLines(lines.join("\n"), title).split("\n")).toEqual(lines.slice(0, 12));
  });

  it("is empty when nothing remains", () => {
    expect(cleanDescriptionLines("Açıklama\nİletişim\n\n  \n", title)).toBe("");
  });
});

describe("findDescription", () => {
  const parse = (html: string) => new DOMParser().parseFromString(html, "text/html");

  it.each([
    [
      "the detayaciklama block is preferred",
      '<div itemprop="description">Baska</div><div class="detayaciklama" itemprop="description">Bir<br>Iki</div>',
      "Bir\nIki",
    ],
    [
      "any itemprop description block",
      '<section itemprop="description"><p>Tek</p></section>',
      "Tek",
    ],
    [
      "a block that cleans to nothing gives the page text's lines",
      '<div itemprop="description">Daire</div>',
      "Sayfa satiri",
    ],
    ["no block: the page text", "<p>Bir</p>", "Sayfa satiri"],
  ])("%s", (_why, html, expected) => {
    expect(findDescription(parse(html), "Sayfa satiri", title)).toBe(expected);
  });
});

describe("detectCityDistrict", () => {
  it.each([
    ["district named: both", "MURATPAŞA merkezde", { city: "Antalya", district: "Muratpaşa" }],
    ["only the province", "antalya sahil", { city: "Antalya", district: "" }],
    ["neither", "Izmir Bornova", { city: "", district: "" }],
  ])("%s", (_why, pageText, expected) => {
    expect(detectCityDistrict(pageText, "Daire", "Antalya", "Muratpaşa")).toEqual(expected);
  });

  it("reads the title too", () => {
    expect(detectCityDistrict("", "Muratpaşa'da daire", "Antalya", "Muratpaşa").city).toBe(
      "Antalya",
    );
  });
});
