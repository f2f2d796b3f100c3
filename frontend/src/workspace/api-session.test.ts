import { describe, expect, it } from "vitest";

import type { SharedApiSession } from "./api-session";
import {
  apiSessionKey,
  loadApiSession,
  normalizeApiBase,
  protectedApiSession,
  readStoredApiSession,
} from "./api-session";
import { fakeTokenVault, refusingTokenVault } from "../testing/token-vault-double";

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
    ["a complete session with its tokens in clear", JSON.stringify(complete), complete],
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
  ])("%s", async (_case, stored, expected) => {
    if (stored !== null) localStorage.setItem(apiSessionKey, stored);
    expect(await loadApiSession(fakeTokenVault())).toStrictEqual(expected);
    // Without a vault (a browser) the same stored values read the same way.
    expect(await loadApiSession(null)).toStrictEqual(expected);
  });

  it("opens protected tokens, and refuses the session when either does not open", async () => {
    const vault = fakeTokenVault();
    const access = await vault.protect(complete.accessToken);
    const refresh = await vault.protect(complete.refreshToken);
    const cases: [string, Record<string, string>, SharedApiSession | null][] = [
      ["both protected", { accessToken: access, refreshToken: refresh }, complete],
      ["one protected, one in clear", { accessToken: access }, complete],
      ["a protected form altered", { accessToken: access, refreshToken: `${refresh}x` }, null],
      ["a protected form the vault never made", { accessToken: "sealed-v1:AAAA" }, null],
    ];
    for (const [name, tokens, expected] of cases) {
      localStorage.setItem(apiSessionKey, JSON.stringify({ ...complete, ...tokens }));
      expect(await loadApiSession(vault), name).toStrictEqual(expected);
    }

    localStorage.setItem(
      apiSessionKey,
      JSON.stringify({ ...complete, accessToken: access, refreshToken: refresh }),
    );
    // In a browser, or once the keyring forgot its key, the protected session cannot be opened.
    expect(await loadApiSession(null)).toBeNull();
    expect(await loadApiSession(refusingTokenVault)).toBeNull();
    // The stored object itself is still well-formed: it is the tokens that do not open.
    expect(readStoredApiSession()?.accessToken).toBe(access);
  });
});

describe("protectedApiSession", () => {
  it("keeps the seven fields in order with both tokens protected", async () => {
    const vault = fakeTokenVault();
    const stored = await protectedApiSession(complete, vault);
    expect(stored.kept).toBe(true);
    expect(stored.text).not.toContain("a-token");
    expect(stored.text).not.toContain("r-token");
    const object = JSON.parse(stored.text) as Record<string, string>;
    expect(Object.keys(object)).toEqual(Object.keys(complete));
    expect(object.accessToken).toMatch(/^sealed-v1:/);
    expect(object.refreshToken).toMatch(/^sealed-v1:/);
    expect(await vault.unprotect(object.accessToken!)).toBe("a-token");
    expect(await vault.unprotect(object.refreshToken!)).toBe("r-token");
  });

  it.each([
    ["without a vault", null],
    ["when the vault refuses", refusingTokenVault],
    [
      "when the vault hands back a token in clear",
      { ...fakeTokenVault(), protect: async (t: string) => t },
    ],
  ])("leaves both tokens out %s", async (_case, vault) => {
    const stored = await protectedApiSession(complete, vault);
    expect(stored.kept).toBe(false);
    expect(stored.text).not.toContain("a-token");
    expect(stored.text).not.toContain("r-token");
    const object = JSON.parse(stored.text) as Record<string, string>;
    expect(Object.keys(object)).toEqual(Object.keys(complete));
    expect(object).toMatchObject({ accessToken: "", refreshToken: "", email: complete.email });
  });
});
