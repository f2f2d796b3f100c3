// Shared pieces of the browser tests: a registry of named tests, the packages of the front end, and
// helpers to start the application in a fresh browser context.
import { createRequire } from "node:module";

const frontendRequire = createRequire(new URL("../../../frontend/package.json", import.meta.url));
export const { chromium } = frontendRequire("playwright-core");

/** Starts Debian's Chromium headless, with the flags that keep it off the closed network. */
export function launchChromium(extraArgs = []) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? "/usr/bin/chromium",
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      ...extraArgs,
    ],
  });
}

/**
 * Starts Vite on a front end's sources (default frontend/), so that a page can import its modules as
 * written; resolves with the server and its base address. Close the server when done.
 */
export async function startSourceServer(
  root = new URL("../../../frontend", import.meta.url).pathname,
) {
  const { createServer } = createRequire(`${root}/package.json`)("vite");
  const server = await createServer({
    root,
    configFile: false,
    appType: "custom",
    logLevel: "silent",
    server: { host: "127.0.0.1", port: 0, hmr: false },
  });
  await server.listen();
  return { server, base: `http://127.0.0.1:${server.httpServer.address().port}/` };
}

const registered = [];

/** Registers one test: fn({ page, context, baseUrl, artifacts }) runs in a fresh browser context. */
export function test(name, fn, options = {}) {
  registered.push({ name, fn, viewport: options.viewport ?? { width: 1480, height: 940 } });
}

export function registeredTests() {
  return registered;
}

/** Opens the application with the given web-storage entries already in place. */
export async function openApp(page, baseUrl, storage = {}) {
  await page.addInitScript((entries) => {
    if (sessionStorage.getItem("__seeded")) return;
    sessionStorage.setItem("__seeded", "1");
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, storage);
  await page.goto(baseUrl);
}

/** Web-storage entries of a signed-in user: the account and the session that names it. */
export function signedInStorage(email = "danisman@example.com") {
  return {
    "vitrova-user-account": JSON.stringify({
      email,
      passwordHash: "0".repeat(64),
      createdAt: "2026-01-01T00:00:00.000Z",
    }),
    "vitrova-user-session": email,
  };
}
