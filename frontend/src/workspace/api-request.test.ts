import { describe, expect, it } from "vitest";

import type { FakeAnswer, SentRequest } from "../testing/fetch-double";
import { pathOf, stubFetch } from "../testing/fetch-double";
import type { SessionSource } from "./api-request";
import {
  apiAuthCall,
  apiCall,
  apiRequest,
  logoutApi,
  sessionFromAuthResponse,
} from "./api-request";
import type { SharedApiSession } from "./api-session";

const base = "http://127.0.0.1:4010";
const session: SharedApiSession = {
  apiUrl: "http://sunucu.test/ ",
  accessToken: "eski-erisim",
  refreshToken: "eski-yenileme",
  email: "danisman@ornek.com",
  role: "editor",
  accessExpiresAt: "",
  refreshExpiresAt: "",
};
const renewal = {
  accessToken: "yeni-erisim",
  refreshToken: "yeni-yenileme",
  user: { email: "danisman@ornek.com", role: "admin" },
};

function sourceWith(initial: SharedApiSession | null) {
  const replaced: SharedApiSession[] = [];
  let inForce = initial;
  const source: SessionSource = {
    current: () => inForce,
    replace: (next) => {
      inForce = next;
      replaced.push(next);
    },
  };
  return { source, replaced };
}

/** Answers /auth/refresh with `refresh`, and other paths 401 for the old token, else `ok`. */
function expiringServer(refresh: FakeAnswer, ok: FakeAnswer = { json: { users: [] } }) {
  return (request: SentRequest): FakeAnswer => {
    if (pathOf(request) === "/auth/refresh") return refresh;
    if (request.headers.authorization === "Bearer eski-erisim") {
      return { status: 401, json: { error: "Token suresi doldu." } };
    }
    return ok;
  };
}

describe("sessionFromAuthResponse", () => {
  const tokens = { accessToken: "a", refreshToken: "r" };
  it.each<[string, unknown, Partial<SharedApiSession> | string]>([
    [
      "a full answer",
      {
        ...tokens,
        user: { email: "e@x", role: "admin" },
        accessExpiresAt: "t1",
        refreshExpiresAt: "t2",
      },
      { role: "admin", accessExpiresAt: "t1", refreshExpiresAt: "t2", email: "e@x" },
    ],
    [
      "no role, expiresAt in place of accessExpiresAt",
      { ...tokens, user: { email: "e@x" }, expiresAt: "t0" },
      { role: "viewer", accessExpiresAt: "t0", refreshExpiresAt: "" },
    ],
    [
      "accessExpiresAt wins over expiresAt",
      { ...tokens, user: { email: "e@x" }, accessExpiresAt: "t1", expiresAt: "t0" },
      { accessExpiresAt: "t1" },
    ],
    ["no user", { ...tokens }, "API oturumu olusturulamadi."],
    ["an empty e-mail", { ...tokens, user: { email: "" } }, "API oturumu olusturulamadi."],
    [
      "no refresh token",
      { accessToken: "a", user: { email: "e@x" } },
      "API oturumu olusturulamadi.",
    ],
    ["the server's own text", { error: "Hesap kilitli.", user: {} }, "Hesap kilitli."],
    ["not an object", ["a"], "API oturumu olusturulamadi."],
  ])("%s", (_case, answer, expected) => {
    if (typeof expected === "string") {
      expect(() => sessionFromAuthResponse(base, answer)).toThrow(expected);
    } else {
      expect(sessionFromAuthResponse(base, answer)).toMatchObject({
        apiUrl: base,
        accessToken: "a",
        refreshToken: "r",
        ...expected,
      });
    }
  });
});

describe("apiAuthCall", () => {
  it("posts the e-mail and the untrimmed password as JSON to the normalised base", async () => {
    const { sent } = stubFetch(() => ({ json: renewal }));
    const made = await apiAuthCall(`${base}/`, "/auth/login", { email: "e@x", password: " s1 " });
    expect(made.apiUrl).toBe(base);
    expect(sent).toHaveLength(1);
    expect(sent[0]).toMatchObject({
      method: "POST",
      url: `${base}/auth/login`,
      headers: { "content-type": "application/json" },
    });
    expect(JSON.parse(sent[0]!.body!)).toEqual({ email: "e@x", password: " s1 " });
    expect(sent[0]!.headers.authorization).toBeUndefined();
  });

  it.each<[string, FakeAnswer, string]>([
    [
      "refused with the server's text",
      { status: 401, json: { error: "Sifre hatali." } },
      "Sifre hatali.",
    ],
    ["refused without a text", { status: 500, json: { error: "" } }, "API oturumu olusturulamadi."],
    [
      "OK without the user's e-mail",
      { json: { ...renewal, user: {} } },
      "API oturumu olusturulamadi.",
    ],
  ])("fails when %s", async (_case, answer, message) => {
    stubFetch(() => answer);
    await expect(
      apiAuthCall(base, "/auth/register", { email: "e", password: "p" }),
    ).rejects.toThrow(message);
  });

  it("fails with the parser's own error for a body that is not JSON", async () => {
    stubFetch(() => ({ text: "<html>bakimda</html>" }));
    await expect(apiAuthCall(base, "/auth/login", { email: "e", password: "p" })).rejects.toThrow(
      SyntaxError,
    );
  });
});

describe("apiRequest", () => {
  it("sends nothing without a session", async () => {
    const { sent } = stubFetch(() => ({ json: {} }));
    await expect(apiRequest(sourceWith(null).source, "/properties")).rejects.toThrow(
      "Once API kullanicisi ile giris yapin.",
    );
    expect(sent).toHaveLength(0);
  });

  it("waits for the session stored at the last run before it reads the one in force", async () => {
    const { sent } = stubFetch(() => ({ json: {} }));
    let inForce: SharedApiSession | null = null;
    const source: SessionSource = {
      current: () => inForce,
      replace: () => {},
      // The stored session comes into force a moment after the request was started.
      ready: () =>
        new Promise((resolve) =>
          setTimeout(() => {
            inForce = session;
            resolve();
          }, 0),
        ),
    };
    await apiRequest(source, "/properties");
    expect(sent.map((request) => request.headers.authorization)).toEqual(["Bearer eski-erisim"]);
  });

  it("goes to the session's own address with the bearer token, and a body only with its type", async () => {
    const { sent } = stubFetch(() => ({ json: {} }));
    const { source } = sourceWith(session);
    await apiRequest(source, "/properties/x", { method: "DELETE" });
    await apiRequest(source, "/properties", { method: "POST", body: "{}" });
    expect(sent.map((request) => [request.method, request.url])).toEqual([
      ["DELETE", "http://sunucu.test/properties/x"],
      ["POST", "http://sunucu.test/properties"],
    ]);
    expect(sent[0]!.headers).toEqual({ authorization: "Bearer eski-erisim" });
    expect(sent[1]!.headers).toEqual({
      authorization: "Bearer eski-erisim",
      "content-type": "application/json",
    });
  });

  it("renews once on 401, repeats the request with the new token and puts the session in force", async () => {
    const { sent } = stubFetch(expiringServer({ json: renewal }));
    const { source, replaced } = sourceWith(session);

    const { response, session: used } = await apiRequest(source, "/admin/users");

    expect(response.status).toBe(200);
    expect(sent.map(pathOf)).toEqual(["/admin/users", "/auth/refresh", "/admin/users"]);
    expect(JSON.parse(sent[1]!.body!)).toEqual({ refreshToken: "eski-yenileme" });
    expect(sent[1]!.url).toBe("http://sunucu.test/auth/refresh");
    expect(sent[2]!.headers.authorization).toBe("Bearer yeni-erisim");
    expect(used).toMatchObject({
      accessToken: "yeni-erisim",
      role: "admin",
      apiUrl: "http://sunucu.test",
    });
    expect(replaced).toEqual([used]);

    // A later request of the same run carries the new token and renews nothing.
    await apiRequest(source, "/admin/users");
    expect(sent.map(pathOf)).toHaveLength(4);
    expect(sent[3]!.headers.authorization).toBe("Bearer yeni-erisim");
  });

  it("takes a second 401 as the answer: no second renewal", async () => {
    const { sent } = stubFetch((request) =>
      pathOf(request) === "/auth/refresh"
        ? { json: renewal }
        : { status: 401, json: { error: "Yetkisiz." } },
    );
    await expect(apiCall(sourceWith(session).source, "/properties")).resolves.toMatchObject({
      ok: false,
      status: 401,
      body: { error: "Yetkisiz." },
    });
    expect(sent.map(pathOf)).toEqual(["/properties", "/auth/refresh", "/properties"]);
  });

  it.each<[string, FakeAnswer, string]>([
    ["a refused renewal", { status: 400, json: {} }, "API oturumu yenilenemedi."],
    [
      "a refused renewal with a text",
      { status: 400, json: { error: "Oturum bitti." } },
      "Oturum bitti.",
    ],
    [
      "an OK renewal without tokens",
      { json: { user: { email: "e" } } },
      "API oturumu olusturulamadi.",
    ],
  ])("fails on %s and leaves the session in force", async (_case, refresh, message) => {
    const { sent } = stubFetch(expiringServer(refresh));
    const { source, replaced } = sourceWith(session);
    await expect(apiRequest(source, "/admin/users")).rejects.toThrow(message);
    expect(replaced).toEqual([]);
    expect(source.current()).toBe(session);
    expect(sent.map(pathOf)).toEqual(["/admin/users", "/auth/refresh"]);
  });
});

describe("logoutApi", () => {
  it("sends both tokens in headers without a body, and ignores an unreachable server", async () => {
    const { sent } = stubFetch(() => {
      throw new TypeError("Failed to fetch");
    });
    await expect(logoutApi(session)).resolves.toBeUndefined();
    expect(sent[0]).toEqual({
      method: "POST",
      url: "http://sunucu.test/auth/logout",
      headers: { authorization: "Bearer eski-erisim", "x-refresh-token": "eski-yenileme" },
      body: undefined,
    });
  });
});
