// Web storage the shell cannot read: the page says so instead of starting as on a first run, and
// every stored file stays as it was, byte for byte, for a later start that can read it.
import assert from "node:assert/strict";
import { chmodSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";

import { appIdentifier } from "./lib/app.mjs";
import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";
import { signedInStorage } from "./fixtures/records.mjs";

const unreadableNotice = "Kayitli bilgiler okunamadi";

/** Every file under `folder`, by its path inside it, with its bytes. */
function filesUnder(folder) {
  return Object.fromEntries(
    readdirSync(folder, { recursive: true, withFileTypes: true })
      .filter((entry) => entry.isFile())
      .map((entry) => {
        const path = join(entry.parentPath, entry.name);
        return [relative(folder, path), readFileSync(path).toString("base64")];
      })
      .sort(([a], [b]) => a.localeCompare(b)),
  );
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test("web storage that cannot be read gives the notice, takes no write and is left byte for byte", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("web-storage");
  const storage = join(profile.data, appIdentifier, "webview");
  const first = await startDriven(profile);
  await first.restartPage({ ...signedInStorage(), "vitrova-e2e-probe": "stored" });
  // The web view writes web storage a moment after the page sets it.
  await pause(2000);
  await first.closeWindow();
  const stored = filesUnder(storage);
  // The database and its write-ahead log (which may hold the newest pages): not the index beside them.
  const databaseFiles = Object.keys(stored).filter(
    (name) => /localstorage/i.test(name) && !name.endsWith("-shm"),
  );
  assert.ok(databaseFiles.length > 0, `a local-storage database among ${Object.keys(stored)}`);
  const writeEach = (bytesOf) => {
    for (const name of databaseFiles) writeFileSync(join(storage, name), bytesOf(name));
  };
  const original = (name) => Buffer.from(stored[name], "base64");

  const damaged = (name) => Buffer.alloc(original(name).length, 0x7f);
  const cases = [
    {
      why: "its folder cannot be opened",
      options: { plainUser: true },
      arrange: () => chmodSync(storage, 0o000),
      undo: () => chmodSync(storage, 0o700),
      expected: stored,
    },
    {
      why: "its database is damaged",
      options: {},
      // Overwritten whole, headers and all: nothing in them reads as a database any more.
      arrange: () => writeEach(damaged),
      undo: () => writeEach(original),
      expected: {
        ...stored,
        ...Object.fromEntries(
          databaseFiles.map((name) => [name, damaged(name).toString("base64")]),
        ),
      },
    },
  ];
  for (const { why, options, arrange, undo, expected } of cases) {
    arrange();
    let after;
    try {
      const app = await startDriven(profile, options);
      await waitFor(`the notice when ${why}`, () =>
        app.execute(`return document.body.innerText.includes(arguments[0]);`, unreadableNotice),
      );
      assert.equal(
        await app.execute(`return document.querySelector(".access-form, .app-toolbar") === null;`),
        true,
        `neither the account screen nor the main screen opens when ${why}`,
      );
      // Even what the page itself writes reaches no file.
      await app.execute(`localStorage.setItem("vitrova-e2e-probe", "overwritten");`);
      await pause(2000);
      await app.closeWindow();
    } finally {
      if (options.plainUser) undo();
      after = filesUnder(storage);
      if (!options.plainUser) undo();
    }
    // The index beside the database is the readers' shared memory, not stored data.
    const withoutIndex = (files) =>
      Object.fromEntries(Object.entries(files).filter(([name]) => !name.endsWith("-shm")));
    assert.deepEqual(
      withoutIndex(after),
      withoutIndex(expected),
      `the stored files are unchanged when ${why}`,
    );
  }

  // With the storage readable again, everything stored is there.
  const again = await startDriven(profile);
  await waitFor("the main screen", () =>
    again.execute(`return !!document.querySelector(".app-toolbar");`),
  );
  assert.equal(await again.execute(`return localStorage.getItem("vitrova-e2e-probe");`), "stored");
});
