import { describe, expect, it } from "vitest";

import { turkishLowerCase } from "./turkish-lower-case";

describe("turkishLowerCase", () => {
  it.each([
    ["I", "ı"],
    ["İ", "i"],
    ["KIZ-7", "kız-7"],
    ["KİRALIK", "kiralık"],
    ["SATILIK", "satılık"],
    ["ÇĞÖŞÜ", "çğöşü"],
    ["I\u0307STANBUL", "istanbul"],
    ["already lower ı i", "already lower ı i"],
    ["", ""],
  ])("%j → %j", (input, expected) => {
    expect(turkishLowerCase(input)).toBe(expected);
  });

  it("agrees with the platform's Turkish locale where one is present", () => {
    const samples = ["ISPARTA İZMİR", "Iİıi", "KİRALIK DÜKKAN", "ΟΔΟΣ", "Straße ÄÖÜ", "I\u0307I"];
    for (const sample of samples) {
      expect(turkishLowerCase(sample)).toBe(sample.toLocaleLowerCase("tr-TR"));
    }
  });
});
