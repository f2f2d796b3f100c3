import { describe, expect, it } from "vitest";

import { isAccountEmail, isValidEmail, normalizeEmail } from "./email-address";

describe("normalizeEmail and isValidEmail", () => {
  it.each([
    { typed: "  Ayse.Kaya@Ornek.COM \t", normal: "ayse.kaya@ornek.com", valid: true },
    { typed: "INFO@firma.com", normal: "info@firma.com", valid: true },
    { typed: "\u0130pek@ornek.com", normal: "ipek@ornek.com", valid: true },
    { typed: "I\u0307pek@ornek.com", normal: "ipek@ornek.com", valid: true },
    { typed: "\u0131pek@ornek.com", normal: "\u0131pek@ornek.com", valid: true },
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

describe("isAccountEmail", () => {
  it.each([
    ["INFO@firma.com", "info@firma.com", true],
    ["\u0130NFO@firma.com", "info@firma.com", true],
    ["\u0131nfo@firma.com", "info@firma.com", false],
    // Stored by the earlier rule, which turned a typed I into the dotless ı.
    ["INFO@firma.com", "\u0131nfo@firma.com", true],
    ["\u0131nfo@firma.com", "\u0131nfo@firma.com", true],
    ["info@firma.com", "\u0131nfo@firma.com", false],
    ["\u0130NFO@firma.com", "\u0131nfo@firma.com", false],
  ])("%s names the stored %s: %s", (typed, stored, names) => {
    expect(isAccountEmail(typed, stored)).toBe(names);
  });
});
