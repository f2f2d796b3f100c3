import { describe, expect, it } from "vitest";

import { isFileNamedNine, isListingImageUrl, resolveUrl } from "./listing-urls";

const page = "https://doruvan-emlak.example/ilan/satilik/12345";

describe("resolveUrl", () => {
  it.each([
    ["a relative path", "../foto/1.jpg", "https://doruvan-emlak.example/ilan/foto/1.jpg"],
    ["an empty address gives the base", "", page],
    [
      "an absolute address",
      "HTTP://Ilan-Saglayici.example/a b",
      "http://ilan-saglayici.example/a%20b",
    ],
    ["an unresolvable address", "http://[bozuk", ""],
  ])("%s", (_why, address, expected) => {
    expect(resolveUrl(address, page)).toBe(expected);
  });

  it("is empty against an unusable base", () => {
    expect(resolveUrl("a.jpg", "not a url")).toBe("");
  });
});

describe("isFileNamedNine", () => {
  it.each([
    ["https://x.example/img/9.jpg", true],
    ["https://x.example/img/9.JPG?w=1", true],
    ["https://x.example/img/9/", true],
    ["https://x.example/img/19.jpg", false],
    ["https://x.example/", false],
    ["9.jpg", false],
  ])("%s: %s", (address, expected) => {
    expect(isFileNamedNine(address)).toBe(expected);
  });
});

describe("isListingImageUrl", () => {
  it.each([
    ["a jpeg photo", "https://x.example/foto/salon.jpeg", "", true],
    ["webp with a query", "https://x.example/foto/a.webp?v=2", "", true],
    ["a fragment after the extension", "https://x.example/foto/a.png#b", "", false],
    ["a gif", "https://x.example/foto/a.gif", "", false],
    ["the file named 9", "https://x.example/foto/9.png", "", false],
    ["a logo in the address", "https://x.example/img/logo.png", "", false],
    [
      "furniture named by the hint",
      "https://x.example/img/a.jpg",
      "Emlak Danışmanı avatar-img",
      false,
    ],
    ["an empty address", "", "", false],
  ])("%s", (_why, address, hint, expected) => {
    expect(isListingImageUrl(address, hint)).toBe(expected);
  });
});
