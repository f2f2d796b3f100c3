// What the application keeps on disk is the user's alone: the folders and files made at the first
// start, and the reset code, which is trusted only from a file that no one else may write.
import assert from "node:assert/strict";
import { chmodSync, chownSync, existsSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { appIdentifier } from "./lib/app.mjs";
import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";

const modeOf = (path) => (statSync(path).mode & 0o777).toString(8);

test("the folders and the database made at the first start are readable by the user alone", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("first-start");
  await startDriven(profile);
  const database = join(profile.appConfig, "vitrova.db");
  await waitFor("the store to create the database", () => existsSync(database));
  const webData = join(profile.data, appIdentifier);
  assert.deepEqual(
    {
      config: modeOf(profile.appConfig),
      database: modeOf(database),
      data: modeOf(webData),
      webView: modeOf(join(webData, "webview")),
    },
    { config: "700", database: "600", data: "700", webView: "700" },
  );
});

test("a reset code that others may read or write, or that another user owns, is refused", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("reset-code");
  const app = await startDriven(profile);
  const file = join(profile.appConfig, "reset-code");
  await waitFor("the config folder", () => existsSync(profile.appConfig));
  writeFileSync(file, "QMD-WIPEK-4815\n", { mode: 0o600 });
  const verify = async () =>
    (await app.invoke("verify_reset_code", { code: "QMD-WIPEK-4815" })).value;

  assert.equal(await verify(), true, "mode 0600");
  chmodSync(file, 0o666);
  assert.equal(await verify(), false, "mode 0666");
  chmodSync(file, 0o620);
  assert.equal(await verify(), false, "mode 0620");
  chmodSync(file, 0o644);
  assert.equal(await verify(), false, "mode 0644");
  chmodSync(file, 0o400);
  assert.equal(await verify(), true, "mode 0400");
  // Only root can give a file to another user.
  if (process.getuid?.() === 0) {
    chownSync(file, 65534, 65534);
    assert.equal(await verify(), false, "owned by another user");
  }
});
