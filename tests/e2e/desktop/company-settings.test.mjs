// Company settings typed into the settings tab are there again after the window was closed and the
// application started anew with the same user folders.
import assert from "node:assert/strict";

import { signedInStorage } from "./fixtures/records.mjs";
import { isAlive, waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";
import { fieldValue, fill, openSettingsTab } from "./lib/ui.mjs";

test("company settings changed on the settings tab survive a restart", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("settings");
  const companyName = "Kadıköy Gayrimenkul & Yatırım";
  const consultantName = "Şule Işık";

  const first = await startDriven(profile);
  await first.restartPage(signedInStorage());
  await openSettingsTab(first);
  assert.equal(await fieldValue(first, "Firma adi"), "TLVK Emlak Danismanlik", "the default name");
  await fill(first, "Firma adi", companyName);
  await fill(first, "Danisman", consultantName);
  assert.deepEqual(
    [await fieldValue(first, "Firma adi"), await fieldValue(first, "Danisman")],
    [companyName, consultantName],
    "the fields took the typed text",
  );
  // The web view writes web storage to disk a moment after the page sets it; a user does not close
  // the window within that moment of typing, and neither does this test.
  await new Promise((resolve) => setTimeout(resolve, 2000));
  await first.closeWindow();

  const second = await startDriven(profile);
  await openSettingsTab(second);
  assert.deepEqual(
    {
      companyName: await fieldValue(second, "Firma adi"),
      consultantName: await fieldValue(second, "Danisman"),
      phone: await fieldValue(second, "Firma telefonu"),
    },
    { companyName, consultantName, phone: "" },
  );
});

test("a company name typed just before the window closes is there at the next start", async ({
  newProfile,
  startDriven,
  x11,
}) => {
  const profile = await newProfile("settings-close");
  const companyName = "Moda Sahil Emlak";

  const first = await startDriven(profile);
  await first.restartPage(signedInStorage());
  await openSettingsTab(first);
  await fill(first, "Firma adi", companyName);
  // The window manager's close, at once: the web view has not written its storage yet.
  await x11.tool(["key", "--clearmodifiers", "alt+F4"]);
  await waitFor("the application to end after its window was closed", () => !isAlive(first.pid), {
    timeoutMs: 15000,
    intervalMs: 20,
  });
  await first.session.end();

  const second = await startDriven(profile);
  await openSettingsTab(second);
  assert.equal(await fieldValue(second, "Firma adi"), companyName);
});
