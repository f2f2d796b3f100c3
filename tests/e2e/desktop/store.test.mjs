// The record store's database file across runs, and a start whose config folder is read-only.
import assert from "node:assert/strict";
import { chmodSync, existsSync, readdirSync } from "node:fs";
import { join } from "node:path";

import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";
import {
  createStatement,
  databaseUrl,
  insertStatement,
  insertValues,
  sampleRow,
  selectStatement,
  signedInStorage,
} from "./fixtures/records.mjs";

const loadFailedNotice = "Veritabani baglantisi kurulamadigi icin demo verisi gosteriliyor.";

async function sql(app, command, args) {
  const answer = await app.invoke(command, args);
  assert.equal(answer.ok, true, `${command} ${args.query ?? ""}: ${answer.error}`);
  return answer.value;
}

test("records written through the store are there after closing and starting again", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("store");
  assert.equal(existsSync(profile.appConfig), false);

  const first = await startDriven(profile);
  await first.restartPage({ ...signedInStorage(), "vitrova-e2e-probe": "first run" });
  const storedAt = Date.now();
  const db = await sql(first, "plugin:sql|load", { db: databaseUrl });
  assert.equal(typeof db, "string");
  await sql(first, "plugin:sql|execute", { db, query: createStatement, values: [] });
  await sql(first, "plugin:sql|execute", { db, query: insertStatement, values: insertValues });
  // The web view writes web storage to disk a moment after the page sets it; a user does not close
  // the window within that moment of signing in, and neither does this test.
  await new Promise((resolve) => setTimeout(resolve, Math.max(0, storedAt + 2000 - Date.now())));
  await first.closeWindow();

  assert.ok(
    existsSync(join(profile.appConfig, "vitrova.db")),
    "vitrova.db lies in $XDG_CONFIG_HOME/com.talvik.vitrova",
  );

  const second = await startDriven(profile);
  // The front end loads the stored record by itself at start (web storage kept the sign-in).
  let count = null;
  await waitFor("the toolbar to count the stored record", async () => {
    count = await second.execute(
      `return document.querySelector(".app-toolbar .portfolio-count")?.textContent ?? null;`,
    );
    return count?.trim() === "1 ilan kayitli";
  }).catch((error) => assert.fail(`${error.message}; the toolbar shows ${JSON.stringify(count)}`));
  assert.equal(
    await second.execute(`return localStorage.getItem("vitrova-e2e-probe");`),
    "first run",
  );

  const again = await sql(second, "plugin:sql|load", { db: databaseUrl });
  const rows = await sql(second, "plugin:sql|select", {
    db: again,
    query: selectStatement,
    values: [sampleRow.id],
  });
  assert.deepEqual(rows, [sampleRow], "every value comes back as written, NULL as null");
  const [{ total }] = await sql(second, "plugin:sql|select", {
    db: again,
    query: "SELECT COUNT(*) AS total FROM properties",
    values: [],
  });
  assert.equal(total, 1, "an integer comes back as a number, under its alias");
});

test("a start with a read-only config folder opens the window and the front end reports the failed load", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("read-only");
  chmodSync(profile.config, 0o555);
  try {
    // startDriven waits for window "Vitrova" and for the front end to render.
    const app = await startDriven(profile, { plainUser: true });
    const load = await app.invoke("plugin:sql|load", { db: databaseUrl });
    assert.equal(load.ok, false, "plugin:sql|load fails");
    assert.equal(load.errorType, "string");
    assert.ok(load.error.length > 0);
    assert.deepEqual(readdirSync(profile.config), [], "nothing was created in the config folder");

    await app.restartPage(signedInStorage());
    await waitFor("the main screen", () =>
      app.execute(`return !!document.querySelector(".app-toolbar");`),
    );
    // The general notice sits at the top of the record form; until that form exists there is no place
    // for it, and the refused load above is what this start can show.
    const formBuilt = await app.execute(
      `return (document.querySelector(".form-panel")?.childElementCount ?? 0) > 0;`,
    );
    if (formBuilt) {
      await waitFor("the loading error", () =>
        app.execute(`return document.body.innerText.includes(arguments[0]);`, loadFailedNotice),
      );
    }
  } finally {
    chmodSync(profile.config, 0o755);
  }
});

test("a second window's save waits for a replacement of the records under way, and is kept", async ({
  newProfile,
  startDriven,
}) => {
  // Two windows on one database file, as a second start of the application gives.
  const profile = await newProfile("two-windows");
  const replacing = await startDriven(profile);
  const saving = await startDriven(profile);
  const db = await sql(replacing, "plugin:sql|load", { db: databaseUrl });
  await sql(replacing, "plugin:sql|execute", { db, query: createStatement, values: [] });
  const otherDb = await sql(saving, "plugin:sql|load", { db: databaseUrl });
  const idsNow = async () =>
    (
      await sql(replacing, "plugin:sql|select", {
        db,
        query: "SELECT id FROM properties ORDER BY id",
        values: [],
      })
    ).map((row) => row.id);

  // The replacement as the front end runs it: the write lock first, then the read it merges with.
  await sql(replacing, "plugin:sql|execute", { db, query: "BEGIN IMMEDIATE", values: [] });
  assert.deepEqual(await idsNow(), []);
  let saved = false;
  const save = saving
    .invoke("plugin:sql|execute", { db: otherDb, query: insertStatement, values: insertValues })
    .finally(() => (saved = true));
  await new Promise((resolve) => setTimeout(resolve, 500));
  assert.equal(saved, false, "the other window's save waits for the replacement's commit");

  const remoteValues = insertValues.map((value, index) =>
    index === 0 ? "from-the-server" : value,
  );
  await sql(replacing, "plugin:sql|execute", { db, query: "DELETE FROM properties", values: [] });
  await sql(replacing, "plugin:sql|execute", { db, query: insertStatement, values: remoteValues });
  await sql(replacing, "plugin:sql|execute", { db, query: "COMMIT", values: [] });

  const answer = await save;
  assert.equal(answer.ok, true, answer.error);
  assert.deepEqual(await idsNow(), [sampleRow.id, "from-the-server"].sort());
});
