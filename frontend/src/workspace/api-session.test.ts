import { describe, expect, it } from "vitest";

import type { SharedApiSession } from "./api-session";
import { apiSessionKey, loadApiSession, normalizeApiBase, persistApiSession } from "./api-session";

const complete = {
  apiUrl: "http://127.0.0.1:4010",
  accessToken: "a-token",
  refreshToken: "r-token",
  email: "danisman@ornek.com",
  role: "editor",
  accessExpiresAt: "2030-01-01T00:00:00Z",
  refreshExpiresAt: "2030-02-01T00:00:00Z",
};

describe("normalizeApiBase", () => {
  it.each([
    ["http://127.0.0.1:4010", "http://127.0.0.1:4010"],
    ["  http://127.0.0.1:4010/ ", "http://127.0.0.1:4010"],
    ["http://sunucu/api///", "http://sunucu/api"],
    ["\thttp://sunucu/api/\n", "http://sunucu/api"],
    ["", ""],
  ])("%j becomes %j", (base, expected) => {
    expect(normalizeApiBase(base)).toBe(expected);
  });
});

describe("loadApiSession", () => {
  it.each<[string, string | null, SharedApiSession | null]>([
    ["nothing stored", null, null],
    ["text that is not JSON", "{oturum", null],
    ["a JSON value that is not an object", '"oturum"', null],
    ["no access token", JSON.stringify({ ...complete, accessToken: "" }), null],
    ["no refresh token", JSON.stringify({ ...complete, refreshToken: undefined }), null],
    ["no e-mail", JSON.stringify({ ...complete, email: "" }), null],
    ["no address", JSON.stringify({ ...complete, apiUrl: "" }), null],
    ["a token that is not text", JSON.stringify({ ...complete, accessToken: 7 }), null],
    ["a complete session", JSON.stringify(complete), complete],
    [
      "no role and no expiry times, plus a key of its own",
      JSON.stringify({ ...complete, role: undefined, accessExpiresAt: undefined, extra: 1 }),
      {
        ...complete,
        role: "viewer",
        accessExpiresAt: "",
        refreshExpiresAt: complete.refreshExpiresAt,
      },
    ],
  ])("%s", (_case, stored, expected) => {
    if (stored !== null) localStorage.setItem(apiSessionKey, stored);
    expect(loadApiSession()).toStrictEqual(expected);
  });
});

describe("persistApiSession", () => {
  it("stores the seven fields in order without either token, and removes the key for none", () => {
    persistApiSession(complete);
    const stored = localStorage.getItem(apiSessionKey)!;
    expect(stored).not.toContain("a-token");
    expect(stored).not.toContain("r-token");
    expect(Object.keys(JSON.parse(stored))).toEqual(Object.keys(complete));
    // Without its tokens the stored session is not taken at the next start: the user connects again.
    expect(loadApiSession()).toBeNull();

    persistApiSession(null);
    expect(localStorage.getItem(apiSessionKey)).toBeNull();
  });
});
