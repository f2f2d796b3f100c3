import assert from "node:assert/strict";

import { openApp, signedInStorage, test } from "./harness.mjs";

test("signed-in start shows the toolbar, switches tabs and writes the default settings", async ({
  page,
  baseUrl,
}) => {
  await openApp(page, baseUrl, signedInStorage());
  const count = page.locator(".app-toolbar .portfolio-count");
  await count.waitFor();
  assert.equal((await count.textContent())?.trim(), "0 ilan kayitli");

  const recordsTab = page.getByRole("button", { name: "Kayit ve Liste" });
  const settingsTab = page.getByRole("button", { name: "Firma Ayarlari" });
  assert.match((await recordsTab.getAttribute("class")) ?? "", /\bactive\b/);
  assert.equal(await page.locator("main.workspace-grid").count(), 1);

  await settingsTab.click();
  await page.locator("main.settings-grid").waitFor();
  assert.match((await settingsTab.getAttribute("class")) ?? "", /\bactive\b/);
  assert.doesNotMatch((await recordsTab.getAttribute("class")) ?? "", /\bactive\b/);

  await recordsTab.click();
  await page.locator("main.workspace-grid").waitFor();

  const stored = await page.evaluate(() => localStorage.getItem("vitrova-settings"));
  assert.ok(stored, "settings are written back at the first start");
  const settings = JSON.parse(stored);
  assert.equal(settings.companyName, "TLVK Emlak Danismanlik");
  assert.equal(settings.brandColor, "#1c2632");
  assert.equal(settings.pdfTheme, "corporate");
});

test("while the settings show, the records tab kept out of sight takes neither the focus nor clicks", async ({
  page,
  baseUrl,
}) => {
  await openApp(page, baseUrl, signedInStorage());
  await page.getByRole("button", { name: "Firma Ayarlari" }).click();
  await page.locator("main.settings-grid").waitFor();
  const records = page.locator("main.workspace-grid");
  assert.equal(await records.getAttribute("aria-hidden"), "true");
  const box = await records.boundingBox();
  assert.ok(box === null || box.x + box.width <= 0, "the records tab is off the window");

  // Tab from the toolbar's last control, and back with Shift+Tab from the settings' first one.
  const outside = () =>
    page.evaluate(
      () => !document.querySelector("main.workspace-grid")?.contains(document.activeElement),
    );
  await page.locator(".app-toolbar button").last().focus();
  await page.keyboard.press("Tab");
  assert.ok(await outside(), "Tab does not move the focus into the hidden records tab");
  assert.ok(
    await page.evaluate(() => !!document.activeElement?.closest("main.settings-grid")),
    "Tab goes on into the settings",
  );
  await page.keyboard.press("Shift+Tab");
  assert.ok(await outside(), "Shift+Tab does not move the focus into the hidden records tab");
  assert.ok(
    await page.evaluate(() => !!document.activeElement?.closest(".app-toolbar")),
    "Shift+Tab goes back to the toolbar",
  );
});
