// The access screen as a user meets it: creating the account, signing out and in, and a new password
// with the installation's reset code, which the install step writes into the config folder.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { run, waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";
import { clickButton, fieldValue, fill, pressEnter } from "./lib/ui.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../../..");
const accountKey = "vitrova-user-account";
const wrongCredentials = "E-posta veya sifre hatali.";
const wrongCode = "Reset kodu hatali.";
// Each sign-in and each new password runs the password hashing in the page, which takes a while.
const hashingTimeoutMs = 30000;

/** The access card's title and error line, or null while the main screen is shown. */
function accessScreen(app) {
  return app.execute(`
    const card = document.querySelector(".access-shell .access-card");
    if (!card) return null;
    return {
      title: card.querySelector("h1")?.textContent ?? "",
      error: card.querySelector(".notice-card.danger-notice")?.textContent ?? "",
    };`);
}

async function waitForAccessTitle(app, title) {
  await waitFor(
    `the access screen "${title}"`,
    async () => (await accessScreen(app))?.title === title,
  );
}

async function waitForAccessError(app, error) {
  let screen = null;
  await waitFor(
    `the access screen's error "${error}"`,
    async () => {
      screen = await accessScreen(app);
      return screen?.error === error;
    },
    { timeoutMs: hashingTimeoutMs },
  ).catch((failure) => assert.fail(`${failure.message}; the screen: ${JSON.stringify(screen)}`));
}

/** Waits for the main screen and returns the e-mail its toolbar shows as signed in. */
async function waitForMainScreen(app) {
  return waitFor(
    "the main screen",
    () =>
      app.execute(`
        if (document.querySelector(".access-shell")) return null;
        return document.querySelector(".app-toolbar .access-status span:not(.portfolio-count)")?.textContent ?? null;`),
    { timeoutMs: hashingTimeoutMs },
  ).catch(async (failure) =>
    assert.fail(
      `${failure.message}; the access screen: ${JSON.stringify(await accessScreen(app))}`,
    ),
  );
}

const storedAccount = (app) =>
  app.execute(`return localStorage.getItem(arguments[0]);`, accountKey);

async function signIn(app, email, password) {
  await fill(app, "E-posta", email);
  await fill(app, "Sifre", password);
  assert.equal((await accessScreen(app)).error, "", "typing empties the error line");
  await clickButton(app, "Giris yap");
}

test("an account is created, signed out and in again, and its password reset with the installation's code", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("access");
  const written = await run(join(root, "scripts/ensure-reset-code"), [], { env: profile.env });
  assert.equal(written.code, 0, `ensure-reset-code: ${written.stderr}`);
  const code = readFileSync(join(profile.appConfig, "reset-code"), "utf8").trim();
  assert.match(code, /^[A-Z]{3}-[A-Z]{5}-[0-9]{4}$/);

  const firstPassword = "ilk sifre 2026";
  const newPassword = "yeni-sifre-2027";
  const email = "danisman@example.com";

  const app = await startDriven(profile);
  await waitForAccessTitle(app, "Kullanici Olustur");
  await fill(app, "Yeni kullanici e-posta", "Danisman@Example.COM");
  await fill(app, "Yeni sifre", firstPassword);
  await clickButton(app, "Kullanici olustur ve gir");
  assert.equal(
    await waitForMainScreen(app),
    email,
    "signed in at once, under the lower-cased e-mail",
  );
  const created = JSON.parse(await storedAccount(app));
  assert.equal(created.email, email);
  assert.doesNotMatch(
    created.passwordHash,
    /^[0-9a-f]{64}$/,
    "a salted verifier, not a plain digest",
  );
  assert.ok(!created.passwordHash.includes(firstPassword), "the password is not kept in clear");

  await clickButton(app, "Cikis");
  await waitForAccessTitle(app, "Giris Yap");
  assert.deepEqual(
    [await fieldValue(app, "E-posta"), await fieldValue(app, "Sifre")],
    ["", ""],
    "the sign-in fields start empty",
  );
  for (const [label, typedEmail, password] of [
    ["a wrong password", email, "yanlis sifre"],
    ["an unknown e-mail", "baskasi@example.com", firstPassword],
  ]) {
    await signIn(app, typedEmail, password);
    await waitForAccessError(app, wrongCredentials);
    assert.equal(await fieldValue(app, "E-posta"), typedEmail, `${label}: the typed e-mail stays`);
  }
  // Blanks and capitals other than I do not matter (a capital I would be a dotless small one).
  await fill(app, "E-posta", ` Danisman@EXAMPLE.COM `);
  await fill(app, "Sifre", firstPassword);
  await pressEnter(app, "Sifre");
  assert.equal(await waitForMainScreen(app), email, "Enter in the password field signs in");

  await clickButton(app, "Cikis");
  await waitForAccessTitle(app, "Giris Yap");
  await clickButton(app, "Sifremi unuttum");
  await waitForAccessTitle(app, "Sifreyi Sifirla");
  assert.equal(await fieldValue(app, "Kullanici e-posta"), email);
  const beforeReset = await storedAccount(app);
  const otherCode = `${code.slice(0, -1)}${(Number(code.at(-1)) + 1) % 10}`;
  for (const typed of [code.toLowerCase(), otherCode]) {
    await fill(app, "Reset kodu", typed);
    await fill(app, "Yeni sifre", newPassword);
    await clickButton(app, "Sifreyi yenile");
    await waitForAccessError(app, wrongCode);
    assert.equal(await storedAccount(app), beforeReset, `the code ${typed} changes nothing`);
  }
  await fill(app, "Reset kodu", `  ${code} `);
  await clickButton(app, "Sifreyi yenile");
  assert.equal(await waitForMainScreen(app), email, "the new password signs in at once");
  const reset = JSON.parse(await storedAccount(app));
  assert.notEqual(reset.passwordHash, created.passwordHash);
  assert.deepEqual(
    { email: reset.email, createdAt: reset.createdAt },
    { email: created.email, createdAt: created.createdAt },
  );

  await clickButton(app, "Cikis");
  await waitForAccessTitle(app, "Giris Yap");
  await signIn(app, email, firstPassword);
  await waitForAccessError(app, wrongCredentials);
  await signIn(app, email, newPassword);
  assert.equal(await waitForMainScreen(app), email);

  const storage = await app.execute(`return Object.values({ ...localStorage }).join("\\n");`);
  assert.ok(!storage.includes(code), "the reset code is never kept in web storage");
});
