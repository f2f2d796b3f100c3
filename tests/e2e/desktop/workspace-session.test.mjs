// The shared workspace session across runs: signed in once, it is there again after the window was
// closed and the application started anew, its two tokens kept on disk only in protected form (the
// key in the user's keyring); without a keyring the session lasts for the run and says so.
import assert from "node:assert/strict";
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { signedInStorage } from "./fixtures/records.mjs";
import { startProfileBus } from "./lib/keyring.mjs";
import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";
import { clickButton, fieldValue, fill, openSettingsTab } from "./lib/ui.mjs";
import { startWorkspaceServer } from "../../fixtures/workspace-server/server.mjs";

const sessionKey = "vitrova-shared-api-session";
const email = "danisman@example.com";
const password = "ortak-sifre-1";
const notKeptNotice =
  "Anahtar deposuna ulasilamadi: API oturumu uygulama kapatildiktan sonra saklanmayacak.";

// The front end's built-in workspace address. Another run of the suite on this machine may hold the
// port for a moment.
async function startServerOnBuiltInPort() {
  return waitFor(
    "port 4010 on 127.0.0.1 to be free",
    async () => {
      try {
        return await startWorkspaceServer({ port: 4010 });
      } catch (error) {
        if (error.code === "EADDRINUSE") return null;
        throw error;
      }
    },
    { timeoutMs: 60000, intervalMs: 500 },
  );
}

/**
 * Brings the button into the middle of the window first (the settings tab is taller than it) and
 * waits until it takes clicks: "Kayitlari getir" stays disabled while the records of the start
 * are loading, and a click on a disabled button is silently dropped.
 */
async function press(app, label) {
  await waitFor(`the button "${label}" to be enabled`, () =>
    app.execute(
      `const button = [...document.querySelectorAll("button")]
         .find((candidate) => candidate.textContent.trim() === arguments[0]);
       button?.scrollIntoView({ block: "center", behavior: "instant" });
       return button !== undefined && !button.disabled;`,
      label,
    ),
  );
  await clickButton(app, label);
}

/**
 * Presses the button and, should the click land while the tab is still laid out anew after the
 * start's load (the handler then never runs and no notice starts), once more. `notices` are the
 * texts its handler shows, at once or at its end, so that a handler that ran is never run twice.
 */
async function pressUntilTaken(app, label, notices) {
  const started = () =>
    app.execute(
      `return arguments[0].some((notice) => document.body.innerText.includes(notice));`,
      notices,
    );
  await press(app, label);
  try {
    await waitFor(`the notice of "${label}" to start`, started, { timeoutMs: 3000 });
  } catch {
    await press(app, label);
  }
}

async function pageShows(app, text) {
  try {
    return await waitFor(`the page to show "${text}"`, () =>
      app.execute(`return document.body.innerText.includes(arguments[0]);`, text),
    );
  } catch (error) {
    // What the notice lines said instead tells a dropped click from a failed or stalled call.
    const notices = await app
      .execute(
        `return [...document.querySelectorAll(".notice-card")].map((card) => card.innerText);`,
      )
      .catch(() => []);
    throw new Error(`${error.message}; the notices read: ${JSON.stringify(notices)}`);
  }
}

async function storedSession(app) {
  const text = await app.execute(`return localStorage.getItem(arguments[0]);`, sessionKey);
  return text === null ? null : JSON.parse(text);
}

function waitForProtectedSession(app) {
  return waitFor("the stored session to hold both tokens in protected form", async () => {
    const stored = await storedSession(app);
    return (
      stored?.accessToken.startsWith("sealed-v1:") &&
      stored.refreshToken.startsWith("sealed-v1:") &&
      stored
    );
  });
}

/** Every file under `folder` holding any of `needles`, as UTF-8 or UTF-16 (web storage's own). */
async function filesHolding(folder, needles) {
  const patterns = needles.flatMap((needle) => [
    Buffer.from(needle, "utf8"),
    Buffer.from(needle, "utf16le"),
  ]);
  const found = [];
  for (const entry of await readdir(folder, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const path = join(entry.parentPath, entry.name);
    const content = await readFile(path).catch(() => null);
    if (content && patterns.some((pattern) => content.includes(pattern))) found.push(path);
  }
  return found;
}

/**
 * Runs `fn(server, profile)` with the workspace server on the built-in port and a new profile on a
 * bus of its own, with or without a keyring; stops both afterwards.
 */
async function withWorkspace(newProfile, name, { keyring }, fn) {
  const server = await startServerOnBuiltInPort();
  try {
    const profile = await newProfile(name);
    const bus = await startProfileBus(profile, { keyring });
    try {
      await fn(server, profile);
    } finally {
      await bus.stop();
    }
  } finally {
    await server.close();
  }
}

/** Signs in locally, then to the workspace with the API password, as a user does. */
async function signInToWorkspace(app) {
  await app.restartPage(signedInStorage(email));
  await openSettingsTab(app);
  await fill(app, "API sifre", password);
  await press(app, "Baglan");
}

/** The tokens the server gave out so far. */
function issuedTokens(server) {
  return [...server.state.access.keys(), ...server.state.refresh.keys()];
}

test("the workspace session survives a restart with its tokens on disk only in protected form", async ({
  newProfile,
  startDriven,
}) => {
  await withWorkspace(
    newProfile,
    "workspace-session",
    { keyring: true },
    async (server, profile) => {
      const first = await startDriven(profile);
      await signInToWorkspace(first);
      await pageShows(first, "API hesabi otomatik olusturuldu ve oturum acildi.");
      await pageShows(first, `${email} ile bagli - rol: admin`);
      const [accessToken, refreshToken] = issuedTokens(server);
      assert.ok(accessToken && refreshToken, "the server gave out a session");

      const stored = await waitForProtectedSession(first);
      assert.deepEqual(Object.keys(stored), [
        "apiUrl",
        "accessToken",
        "refreshToken",
        "email",
        "role",
        "accessExpiresAt",
        "refreshExpiresAt",
      ]);
      assert.equal(stored.email, email);
      // The web view writes web storage to disk a moment after the page sets it.
      await sleep(2000);
      await first.closeWindow();

      const holding = await filesHolding(profile.root, [accessToken, refreshToken]);
      assert.deepEqual(holding, [], "no file holds a token in clear");
      // The search itself sees web storage: the e-mail stored beside the tokens is found.
      assert.notDeepEqual(await filesHolding(profile.data, [email]), [], "web storage is searched");

      const requestsBefore = server.state.requests.length;
      const second = await startDriven(profile);
      await openSettingsTab(second);
      await pageShows(second, `${email} ile bagli - rol: admin`);
      assert.equal(await fieldValue(second, "API sifre"), "", "no password was typed");
      await pressUntilTaken(second, "Kayitlari getir", ["Ortak API kayitlari", "Ortak API'den"]);
      await pageShows(second, "Ortak API'den 0 kayit alindi.");

      const sent = server.state.requests
        .slice(requestsBefore)
        .filter(({ method }) => method !== "OPTIONS")
        .map(({ method, path, headers }) => ({
          call: `${method} ${path}`,
          authorization: headers.authorization,
        }));
      assert.deepEqual(
        sent,
        [{ call: "GET /properties", authorization: `Bearer ${accessToken}` }],
        "the stored access token was used as it was, without signing in or renewing",
      );
      await second.end();
    },
  );
});

test("a session stored with its tokens in clear is taken and written back protected", async ({
  newProfile,
  startDriven,
}) => {
  await withWorkspace(newProfile, "clear-session", { keyring: true }, async (server, profile) => {
    const answer = await fetch(`${server.baseUrl}/auth/register`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ email, password }),
    }).then((response) => response.json());
    const clear = {
      apiUrl: server.baseUrl,
      accessToken: answer.accessToken,
      refreshToken: answer.refreshToken,
      email,
      role: "editor",
      accessExpiresAt: "",
      refreshExpiresAt: "",
    };

    const app = await startDriven(profile);
    await app.restartPage({ ...signedInStorage(email), [sessionKey]: JSON.stringify(clear) });
    const stored = await waitForProtectedSession(app);
    assert.deepEqual(
      { ...stored, accessToken: "", refreshToken: "" },
      { ...clear, accessToken: "", refreshToken: "" },
      "the other five fields are kept as they were",
    );
    assert.ok(!JSON.stringify(stored).includes(clear.accessToken));
    assert.ok(!JSON.stringify(stored).includes(clear.refreshToken));

    await openSettingsTab(app);
    await pageShows(app, `${email} ile bagli - rol: editor`);
    await press(app, "Kayitlari getir");
    await pageShows(app, "Ortak API'den 0 kayit alindi.");
    const fetched = server.state.requests.find(
      ({ method, path }) => `${method} ${path}` === "GET /properties",
    );
    assert.equal(fetched?.headers.authorization, `Bearer ${clear.accessToken}`);

    // A page loaded anew reads the protected form back.
    await app.restartPage();
    await openSettingsTab(app);
    await pageShows(app, `${email} ile bagli - rol: editor`);
    await app.end();
  });
});

test("without a keyring the session works for the run, is stored without tokens and says so once", async ({
  newProfile,
  startDriven,
}) => {
  await withWorkspace(newProfile, "no-keyring", { keyring: false }, async (server, profile) => {
    const app = await startDriven(profile);
    await signInToWorkspace(app);
    await pageShows(app, notKeptNotice);
    await pageShows(app, `${email} ile bagli - rol: admin`);
    const stored = await storedSession(app);
    assert.equal(stored.email, email);
    assert.equal(stored.accessToken, "");
    assert.equal(stored.refreshToken, "");

    // The session in memory still serves authorised requests.
    await press(app, "Kayitlari getir");
    await pageShows(app, "Ortak API'den 0 kayit alindi.");

    // Once per run: a second sign-in is not told again.
    await fill(app, "API sifre", password);
    await press(app, "Baglan");
    await pageShows(app, "API oturumu acildi.");
    await sleep(1000);
    assert.equal(
      await app.execute(`return document.body.innerText.includes(arguments[0]);`, notKeptNotice),
      false,
    );
    await app.end();
  });
});
