import { describe, expect, it, vi } from "vitest";

import { fakeTokenVault, refusingTokenVault } from "../testing/token-vault-double";
import type { SharedApiSession } from "./api-session";
import { apiSessionKey } from "./api-session";
import { ApiSessionKeeper, sessionNotKeptNotice } from "./api-session-keeper";
import type { TokenVault } from "./token-vault";

const session: SharedApiSession = {
  apiUrl: "http://127.0.0.1:4010",
  accessToken: "erisim-anahtari",
  refreshToken: "yenileme-anahtari",
  email: "danisman@ornek.com",
  role: "admin",
  accessExpiresAt: "",
  refreshExpiresAt: "",
};

function deferred() {
  let resolve: () => void = () => {};
  const promise = new Promise<void>((settle) => (resolve = settle));
  return { promise, resolve };
}

function keeperWith(vault: TokenVault | null) {
  const restore = vi.fn<(session: SharedApiSession) => void>();
  const notify = vi.fn<(notice: string) => void>();
  return { keeper: new ApiSessionKeeper({ vault, restore, notify }), restore, notify };
}

function stored(): Record<string, string> | null {
  const text = localStorage.getItem(apiSessionKey);
  return text === null ? null : (JSON.parse(text) as Record<string, string>);
}

/** Runs the start as App does: the first write (no session yet) reads; a restore is written back. */
async function start(keeper: ApiSessionKeeper, restore: ReturnType<typeof keeperWith>["restore"]) {
  await keeper.write(null);
  const restored = restore.mock.calls[0]?.[0];
  if (restored) await keeper.write(restored);
  await keeper.ready;
  return restored ?? null;
}

describe("ApiSessionKeeper at start", () => {
  it("takes a session stored in clear and writes it back protected", async () => {
    localStorage.setItem(apiSessionKey, JSON.stringify(session));
    const vault = fakeTokenVault();
    const { keeper, restore, notify } = keeperWith(vault);

    expect(await start(keeper, restore)).toStrictEqual(session);

    const object = stored()!;
    expect(Object.keys(object)).toEqual(Object.keys(session));
    expect(JSON.stringify(object)).not.toContain(session.accessToken);
    expect(JSON.stringify(object)).not.toContain(session.refreshToken);
    expect(await vault.unprotect(object.accessToken!)).toBe(session.accessToken);
    expect(await vault.unprotect(object.refreshToken!)).toBe(session.refreshToken);
    expect(notify).not.toHaveBeenCalled();

    // The next run opens what this one wrote.
    const next = keeperWith(vault);
    expect(await start(next.keeper, next.restore)).toStrictEqual(session);
  });

  it.each<[string, TokenVault | null]>([
    ["the keyring no longer opens", refusingTokenVault],
    ["the vault never made the form", fakeTokenVault()],
    ["there is no vault (a browser)", null],
  ])("drops a protected session quietly when %s", async (_case, vault) => {
    localStorage.setItem(
      apiSessionKey,
      JSON.stringify({ ...session, accessToken: "sealed-v1:1", refreshToken: "sealed-v1:2" }),
    );
    const { keeper, restore, notify } = keeperWith(vault);
    expect(await start(keeper, restore)).toBeNull();
    expect(localStorage.getItem(apiSessionKey)).toBeNull();
    expect(notify).not.toHaveBeenCalled();
  });

  it("lets a sign-in made while the stored session is read win", async () => {
    const gate = deferred();
    const vault = fakeTokenVault();
    const { keeper, restore } = keeperWith({
      ...vault,
      unprotect: async (form) => {
        await gate.promise;
        return vault.unprotect(form);
      },
    });
    localStorage.setItem(
      apiSessionKey,
      JSON.stringify({
        ...session,
        accessToken: await vault.protect("eski"),
        refreshToken: await vault.protect("eski-yenileme"),
      }),
    );
    const reading = keeper.write(null);
    const signedIn = { ...session, email: "yeni@ornek.com" };
    await keeper.write(signedIn);
    gate.resolve();
    await reading;
    await keeper.ready;
    expect(restore).not.toHaveBeenCalled();
    expect(stored()?.email).toBe("yeni@ornek.com");
  });
});

describe("ApiSessionKeeper writes", () => {
  it("without a keyring keep no token and say so once", async () => {
    const { keeper, notify } = keeperWith(refusingTokenVault);
    await keeper.write(null);
    await keeper.write(session);
    await keeper.write({ ...session, accessToken: "yenilenmis" });

    expect(stored()).toMatchObject({ accessToken: "", refreshToken: "", email: session.email });
    expect(notify.mock.calls).toEqual([[sessionNotKeptNotice]]);
  });

  it("in a browser keep no token and say nothing", async () => {
    const { keeper, notify } = keeperWith(null);
    await keeper.write(null);
    await keeper.write(session);
    expect(stored()).toMatchObject({ accessToken: "", refreshToken: "" });
    expect(notify).not.toHaveBeenCalled();
  });

  it("land in order: a sign-out while the tokens are being protected stays signed out", async () => {
    const gate = deferred();
    const vault = fakeTokenVault();
    const { keeper } = keeperWith({
      ...vault,
      protect: async (token) => {
        await gate.promise;
        return vault.protect(token);
      },
    });
    await keeper.write(null);
    const signingIn = keeper.write(session);
    await keeper.write(null);
    gate.resolve();
    await signingIn;
    expect(localStorage.getItem(apiSessionKey)).toBeNull();
  });
});
