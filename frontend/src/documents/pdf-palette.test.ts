import { describe, expect, it } from "vitest";

import { parseHexColor, pdfPaletteFor } from "./pdf-palette";

describe("parseHexColor", () => {
  it.each([
    ["#1c2632", [28, 38, 50]],
    ["#abc", [170, 187, 204]],
    ["abc", [170, 187, 204]],
    ["", [28, 38, 50]],
    ["#", [28, 38, 50]],
    ["zz", [0, 0, 0]],
    ["##abc", [0, 0, 0]], // only the first "#" goes; "#abc" then reads no digit
    ["  0x1c2632", [28, 38, 50]],
    ["12zz", [0, 0, 18]], // reading stops at the first non-digit
    ["#1122334455", [51, 68, 85]], // the last six digits decide
    ["-1", [255, 255, 255]], // two's complement
    ["#ffffffffffffffffffffffffffffffff0000ff", [0, 0, 255]],
    ["0xg", [0, 0, 0]],
  ] as const)("%j gives %j", (text, rgb) => {
    expect(parseHexColor(text)).toEqual(rgb);
  });
});

describe("pdfPaletteFor", () => {
  it.each([
    [
      "corporate",
      "#abc",
      { brand: [170, 187, 204], surface: [245, 242, 236], accent: [170, 187, 204] },
    ],
    ["corporate", "", { brand: [28, 38, 50], surface: [245, 242, 236], accent: [28, 38, 50] }],
    ["foo", "#102030", { brand: [16, 32, 48], surface: [245, 242, 236], accent: [16, 32, 48] }],
    [
      "toString",
      "#102030",
      { brand: [16, 32, 48], surface: [245, 242, 236], accent: [16, 32, 48] },
    ],
    ["luxury", "#abc", { brand: [40, 31, 24], surface: [247, 241, 228], accent: [185, 145, 83] }],
    ["minimal", "#abc", { brand: [248, 248, 248], surface: [255, 255, 255], accent: [28, 38, 50] }],
    ["quick", "#abc", { brand: [15, 95, 75], surface: [239, 248, 244], accent: [15, 95, 75] }],
  ])("theme %j with brand %j", (pdfTheme, brandColor, palette) => {
    expect(pdfPaletteFor({ pdfTheme, brandColor })).toEqual(palette);
  });
});
