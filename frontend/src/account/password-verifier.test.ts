import { describe, expect, it } from "vitest";

import { hashPassword, isPlainDigest, sameBytes, verifyPassword } from "./password-verifier";

// SHA-256 of "eski-sifre", as older accounts store it.
const eskiSifreDigest = "79d7239c9623fe494ecd8431a94b0a3efa20c14e89ea3fe95994b50af1222b82";

describe("hashPassword", () => {
  it("writes method, work factor, salt and result in one text that is never a plain digest", async () => {
    const verifier = await hashPassword("Gizli sifre 1");
    const [method, count, salt, result, ...rest] = verifier.split("$");
    expect([method, count, rest]).toEqual(["pbkdf2-sha256", "600000", []]);
    expect(atob(salt ?? "")).toHaveLength(16);
    expect(atob(result ?? "")).toHaveLength(32);
    expect(isPlainDigest(verifier)).toBe(false);
    await expect(verifyPassword("Gizli sifre 1", verifier)).resolves.toBe(true);
  });

  it("takes a fresh salt for every verifier of the same password", async () => {
    const [first, second] = await Promise.all([
      hashPassword("ayni", 1000),
      hashPassword("ayni", 1000),
    ]);
    expect(first).not.toBe(second);
    expect(first?.split("$")[2]).not.toBe(second?.split("$")[2]);
  });
});

describe("verifyPassword", async () => {
  const salted = await hashPassword("  bosluklu  ", 1000);
  const [method, count, salt, result] = salted.split("$");

  it.each([
    { name: "salted, same password", password: "  bosluklu  ", verifier: salted, match: true },
    { name: "salted, blanks trimmed", password: "bosluklu", verifier: salted, match: false },
    { name: "salted, other password", password: "baska", verifier: salted, match: false },
    { name: "plain digest", password: "eski-sifre", verifier: eskiSifreDigest, match: true },
    {
      name: "plain digest, other password",
      password: "eski-sifre ",
      verifier: eskiSifreDigest,
      match: false,
    },
    {
      name: "upper-case digest is not the plain form",
      password: "eski-sifre",
      verifier: eskiSifreDigest.toUpperCase(),
      match: false,
    },
    { name: "empty verifier", password: "", verifier: "", match: false },
    {
      name: "unknown method",
      password: "  bosluklu  ",
      verifier: ["pbkdf2-sha1", count, salt, result].join("$"),
      match: false,
    },
    {
      name: "zero work factor",
      password: "  bosluklu  ",
      verifier: [method, "0", salt, result].join("$"),
      match: false,
    },
    {
      name: "absurd work factor",
      password: "  bosluklu  ",
      verifier: [method, "99999999999", salt, result].join("$"),
      match: false,
    },
    {
      name: "broken salt",
      password: "  bosluklu  ",
      verifier: [method, count, "%%%", result].join("$"),
      match: false,
    },
    {
      name: "short result",
      password: "  bosluklu  ",
      verifier: [method, count, salt, btoa("abc")].join("$"),
      match: false,
    },
    {
      name: "extra part",
      password: "  bosluklu  ",
      verifier: `${salted}$x`,
      match: false,
    },
  ])("$name", async ({ password, verifier, match }) => {
    await expect(verifyPassword(password, verifier)).resolves.toBe(match);
  });
});

describe("sameBytes", () => {
  it.each([
    { left: [1, 2, 3], right: [1, 2, 3], same: true },
    { left: [1, 2, 3], right: [1, 2, 4], same: false },
    { left: [1, 2, 3], right: [1, 2], same: false },
    { left: [], right: [], same: true },
  ])("$left against $right", ({ left, right, same }) => {
    expect(sameBytes(Uint8Array.from(left), Uint8Array.from(right))).toBe(same);
  });
});
