// A profile signed in with a portfolio of its own: a first driven run signs in on an empty database,
// then bench/record-load writes the records into it, so that every later start loads them at once.
import { dirname, join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";

import { signedInStorage } from "../../tests/e2e/desktop/fixtures/records.mjs";
import { createProfile, startDriven } from "../../tests/e2e/desktop/lib/app.mjs";
import { start } from "../../tests/e2e/desktop/lib/processes.mjs";

const build = resolve(dirname(fileURLToPath(import.meta.url)), "../../build/bench");
/** The bench build of the application, with its start-up probe. */
export const application = join(build, "shell/vitrova");
/** The fixture writer and plain reader (bench/record-load/main.cpp). */
export const recordLoad = join(build, "record-load");

/** A profile of `count` records of four ~100 KB photos; `database` is its vitrova.db. */
export async function signedInProfile(scratch, desktop, x11, count) {
  const profile = await createProfile(scratch, desktop, `records-${count}`);
  const app = await startDriven({ binary: application, profile, x11 });
  await app.restartPage(signedInStorage());
  // The web view writes web storage to disk a moment after the page sets it.
  await sleep(2000);
  await app.closeWindow();
  const database = join(profile.appConfig, "vitrova.db");
  const fixture = start(recordLoad, ["fixture", database, String(count)], { name: "record-load" });
  const { code } = await fixture.exited;
  if (code !== 0) throw new Error(`the fixture of ${count} records: ${fixture.stderr}`);
  console.error(fixture.stderr.trim());
  return { profile, database };
}
