import { describe, expect, it } from "vitest";

import { accountKey, loadAccount, loadSessionEmail, sessionKey } from "./user-account";

const verifier = "29e007923db5a295fc698f570fd00c9373d9accf1522948474ec18ff15a0c7be";

describe("loadAccount", () => {
  it.each([
    { name: "nothing stored", stored: null, email: null },
    { name: "not JSON", stored: "{email", email: null },
    { name: "JSON but not an object", stored: '"ali@ornek.com"', email: null },
    { name: "no verifier", stored: JSON.stringify({ email: "ali@ornek.com" }), email: null },
    {
      name: "empty verifier",
      stored: JSON.stringify({ email: "ali@ornek.com", passwordHash: "" }),
      email: null,
    },
    {
      name: "invalid e-mail",
      stored: JSON.stringify({ email: "ali@ornek", passwordHash: verifier }),
      email: null,
    },
    {
      name: "e-mail not normalised",
      stored: JSON.stringify({ email: " AYSE@Ornek.com ", passwordHash: verifier, createdAt: "x" }),
      email: "ayse@ornek.com",
    },
  ])("$name", ({ stored, email }) => {
    if (stored !== null) localStorage.setItem(accountKey, stored);
    expect(loadAccount()?.email ?? null).toBe(email);
    // Reading never writes.
    expect(localStorage.getItem(accountKey)).toBe(stored);
  });

  it("keeps the stored fields, drops the others and dates an undated account now", () => {
    localStorage.setItem(
      accountKey,
      JSON.stringify({ email: "ali@ornek.com", passwordHash: verifier, role: "admin" }),
    );
    const account = loadAccount();
    expect(Object.keys(account ?? {})).toEqual(["email", "passwordHash", "createdAt"]);
    expect(account?.passwordHash).toBe(verifier);
    expect(Date.now() - Date.parse(account?.createdAt ?? "")).toBeLessThan(60_000);
  });
});

describe("loadSessionEmail", () => {
  it.each([
    { name: "same e-mail", session: "\u0131pek@ornek.com", email: "\u0131pek@ornek.com" },
    { name: "blanks and case", session: "  \u0131PEK@ORNEK.COM ", email: "\u0131pek@ornek.com" },
    { name: "capital I for dotless", session: "IPEK@ornek.com", email: "\u0131pek@ornek.com" },
    { name: "dotted small i", session: "ipek@ornek.com", email: "" },
    { name: "other e-mail", session: "ali@ornek.com", email: "" },
    { name: "no session", session: null, email: "" },
    { name: "empty session", session: "", email: "" },
  ])("$name", ({ session, email }) => {
    localStorage.setItem(
      accountKey,
      JSON.stringify({ email: "\u0131pek@ornek.com", passwordHash: verifier, createdAt: "x" }),
    );
    if (session !== null) localStorage.setItem(sessionKey, session);
    expect(loadSessionEmail()).toBe(email);
    expect(localStorage.getItem(sessionKey)).toBe(session);
  });

  it("is empty while the account cannot be read", () => {
    localStorage.setItem(accountKey, "not json");
    localStorage.setItem(sessionKey, "ali@ornek.com");
    expect(loadSessionEmail()).toBe("");
  });
});
