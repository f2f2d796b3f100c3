import { describe, expect, it } from "vitest";

import { normalizeListingNo } from "./listing-number";

describe("normalizeListingNo", () => {
  it.each([
    [" AB-1024 ", "ab-1024"],
    ["KIZ-7", "kız-7"],
    ["KİZ-7", "kiz-7"],
    ["kız-7", "kız-7"],
    ["   ", ""],
    ["  A 1/2 B  ", "a 1/2 b"],
  ])("%j → %j", (listingNo, expected) => {
    expect(normalizeListingNo(listingNo)).toBe(expected);
  });

  it("tells I from i but not I from ı, nor İ from i", () => {
    expect(normalizeListingNo("KIZ-7")).not.toBe(normalizeListingNo("kiz-7"));
    expect(normalizeListingNo("KIZ-7")).toBe(normalizeListingNo("kız-7"));
    expect(normalizeListingNo("KİZ-7")).toBe(normalizeListingNo("kiz-7"));
  });
});
