import { describe, expect, it } from "vitest";

import { isValidEmail, normalizeEmail } from "./email-address";

describe("normalizeEmail and isValidEmail", () => {
  it.each([
    { typed: "  Ayse.Kaya@Ornek.COM \t", normal: "ayse.kaya@ornek.com", valid: true },
    { typed: "IPEK@ornek.com", normal: "\u0131pek@ornek.com", valid: true },
    { typed: "\u0130pek@ornek.com", normal: "ipek@ornek.com", valid: true },
    { typed: "ali@ornek", normal: "ali@ornek", valid: false },
    { typed: "ali veli@ornek.com", normal: "ali veli@ornek.com", valid: false },
    { typed: "ali@@ornek.com", normal: "ali@@ornek.com", valid: false },
    { typed: "@ornek.com", normal: "@ornek.com", valid: false },
    { typed: "ali@ornek.", normal: "ali@ornek.", valid: false },
    { typed: "   ", normal: "", valid: false },
  ])("$typed", ({ typed, normal, valid }) => {
    expect(normalizeEmail(typed)).toBe(normal);
    expect(isValidEmail(typed)).toBe(valid);
  });
});
