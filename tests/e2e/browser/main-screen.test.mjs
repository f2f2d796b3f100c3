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
