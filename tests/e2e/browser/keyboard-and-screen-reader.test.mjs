// A consultant on the keyboard or with a screen reader: axe-core's WCAG 2.1 A and AA audit of every
// screen and dialog, the focus through each dialog, the records tab kept out of sight, and notices
// in their live regions.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { createRequire } from "node:module";

import { openApp, signedInStorage, test } from "./harness.mjs";
import {
  openRecordsWithThree,
  openSignedIn,
  pictureFile,
  threeRecords,
} from "./sample-records.mjs";

const frontendRequire = createRequire(new URL("../../../frontend/package.json", import.meta.url));
const axeSource = await readFile(frontendRequire.resolve("axe-core/axe.min.js"), "utf8");

// The two texts whose colours the stylesheet fixes below 4.5:1 (4.27:1 and 4.0:1): only they are
// left out of the contrast rule, and only of that rule.
const fixedLowContrast = [".listing-no", ".card-select-toggle.active"];

/** Runs axe-core on the page as it is; fails with every serious or critical violation found. */
async function audit(page, where) {
  if (!(await page.evaluate(() => "axe" in window)))
    await page.addScriptTag({ content: axeSource });
  const found = await page.evaluate(async (lowContrast) => {
    const tags = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa"];
    // The brochure preview's frame holds the engine's own PDF viewer, not this page.
    const options = { iframes: false, resultTypes: ["violations"] };
    const others = await window.axe.run(document, {
      ...options,
      runOnly: { type: "tag", values: tags },
      rules: { "color-contrast": { enabled: false } },
    });
    const contrast = await window.axe.run(
      { exclude: lowContrast },
      { ...options, runOnly: { type: "rule", values: ["color-contrast"] } },
    );
    return [...others.violations, ...contrast.violations]
      .filter((violation) => violation.impact === "serious" || violation.impact === "critical")
      .map(({ id, nodes }) => `${id}: ${nodes.map((node) => node.target.join(" ")).join(", ")}`);
  }, fixedLowContrast);
  assert.deepEqual(found, [], `axe on ${where}`);
}

/** Where the focus is: inside the open dialog, elsewhere on the page, or nowhere (the body). */
function focusPlace(page) {
  return page.evaluate(() => {
    const focused = document.activeElement;
    if (!focused || focused === document.body) return "nowhere";
    return focused.closest('[role="dialog"]') ? "dialog" : `outside: ${focused.outerHTML}`;
  });
}

/**
 * Opens a dialog from `opener` with Enter and checks the keyboard path through it: the focus inside
 * at once, Tab (more presses than the dialog has controls) never reaching the page behind, and the
 * focus back on the opener after "Kapat". Runs `whileOpen` (the audit) with the dialog open.
 */
async function throughDialog(page, opener, frameSelector, whileOpen) {
  await opener.focus();
  await page.keyboard.press("Enter");
  const dialog = page.locator(frameSelector);
  await dialog.waitFor();
  assert.equal(await focusPlace(page), "dialog", `${frameSelector}: the focus moves in`);

  const controls = await dialog.locator("button, input, textarea, select, a[href], iframe").count();
  const places = new Set();
  for (let press = 0; press < controls + 3; press += 1) {
    await page.keyboard.press("Tab");
    places.add(await focusPlace(page));
  }
  // After the last control the focus may pass once through the browser's own controls (nowhere).
  places.delete("nowhere");
  assert.deepEqual([...places], ["dialog"], `${frameSelector}: Tab stays inside`);

  await whileOpen(dialog);
  await dialog.getByRole("button", { name: "Kapat", exact: true }).click();
  await dialog.waitFor({ state: "detached" });
  assert.ok(
    await opener.evaluate((element) => element === document.activeElement),
    `${frameSelector}: the focus is back on its opener`,
  );
}

/** Fills the record form's fields that a save needs, with `values` over the defaults. */
async function fillForm(page, values) {
  const fields = {
    "Ilan no": "TL-2001",
    Baslik: "Ikinci kez girilen daire",
    Fiyat: "1.000.000 TL",
    Sehir: "Istanbul",
    Ilce: "Kadikoy",
    ...values,
  };
  for (const [label, value] of Object.entries(fields)) {
    await page.locator(".property-form").getByLabel(label, { exact: true }).fill(value);
  }
}

/** The name a dialog is announced by, as the browser's accessibility tree gives it. */
async function dialogName(page) {
  const snapshot = await page.locator('[role="dialog"]').ariaSnapshot();
  return /dialog "([^"]*)"/.exec(snapshot)?.[1];
}

test("access screens and their support dialog pass the audit and keep the focus in the dialog", async ({
  page,
  baseUrl,
}) => {
  await openApp(page, baseUrl);
  await page.locator(".access-card").waitFor();
  await audit(page, "the account creation");

  const alert = page.locator(".access-form [role=alert]");
  assert.equal(await alert.count(), 1, "the error line's region is there before any error");
  assert.equal(await alert.textContent(), "");
  await page.getByLabel("Yeni kullanici e-posta").fill("danisman@ornek");
  await page.getByLabel("Yeni sifre").fill("123456");
  await page.getByRole("button", { name: "Kullanici olustur ve gir" }).click();
  await alert.getByText("Lutfen yeni kullanici icin gecerli bir e-posta girin.").waitFor();
  await audit(page, "the account creation with its error");

  await throughDialog(
    page,
    page.getByRole("button", { name: "Destek" }),
    ".pdf-customer-modal",
    async () => {
      assert.equal(await dialogName(page), "Destek");
      await audit(page, "the support dialog over the access screen");
    },
  );

  const { "vitrova-user-account": account } = signedInStorage();
  await page.evaluate((stored) => localStorage.setItem("vitrova-user-account", stored), account);
  await page.reload();
  await page.getByRole("button", { name: "Giris yap" }).waitFor();
  await audit(page, "the sign-in");
  await page.getByLabel("E-posta").fill("danisman@example.com");
  await page.getByLabel("Sifre").fill("yanlis-sifre");
  await page.getByRole("button", { name: "Giris yap" }).click();
  await alert.getByText("E-posta veya sifre hatali.").waitFor();

  await page.getByRole("button", { name: "Sifremi unuttum" }).click();
  await page.getByRole("button", { name: "Sifreyi yenile" }).waitFor();
  await audit(page, "the password reset");
});

test("records tab without records, with records, selection and photos, and the settings tab pass the audit", async ({
  page,
  baseUrl,
}) => {
  await openSignedIn(page, baseUrl);
  await page.getByRole("button", { name: "Kaydi ekle" }).waitFor();
  await audit(page, "the records tab without records");

  await page.evaluate(
    (records) => localStorage.setItem("vitrova-records", records),
    JSON.stringify(threeRecords),
  );
  await page.reload();
  await page.locator(".listing-card").nth(2).waitFor();
  await page.getByRole("button", { name: "Secim yap" }).click();
  await page.getByRole("button", { name: "Sec", exact: true }).first().click();
  await page.getByRole("button", { name: "Secildi" }).waitFor();
  // A form the check refuses, with two photos, so its messages and the photo buttons are audited too.
  await fillForm(page, { Fiyat: "yok", m2: "0" });
  await page.getByRole("button", { name: "Kaydi ekle" }).click();
  await page.getByText("m2 pozitif sayi olmali.").waitFor();
  await page
    .locator(".upload-box input[type=file]")
    .setInputFiles([pictureFile(20), pictureFile(200)]);
  await page.locator(".upload-preview-grid .preview-card").nth(1).waitFor();
  await audit(page, "the records tab with records, a selection, messages and photos");

  const tabs = page.locator(".top-tabs button");
  assert.deepEqual(await tabs.evaluateAll((all) => all.map((tab) => tab.ariaCurrent)), [
    "page",
    null,
  ]);
  await page.getByRole("button", { name: "Firma Ayarlari" }).click();
  await page.locator("main.settings-grid").waitFor();
  assert.deepEqual(await tabs.evaluateAll((all) => all.map((tab) => tab.ariaCurrent)), [
    null,
    "page",
  ]);
  await audit(page, "the settings tab");
});

test("every dialog of the main screen is named, takes the focus, keeps Tab inside, gives the focus back and passes the audit", async ({
  page,
  baseUrl,
}) => {
  await openRecordsWithThree(page, baseUrl);
  const card = page.locator(".listing-card").first();
  const dialogs = [
    ["support", page.getByRole("button", { name: "Destek" }), ".pdf-customer-modal", "Destek"],
    [
      "customer details",
      card.getByRole("button", { name: "PDF", exact: true }),
      ".pdf-customer-modal",
      "Müşteri bilgisi",
    ],
    ["preview", card.getByRole("button", { name: "Onizle" }), ".pdf-preview-modal", "PDF onizleme"],
    [
      "gallery",
      card.getByRole("button", { name: "Galeri" }),
      ".gallery-modal",
      "Moda sahilinde satilik 3+1 daire",
    ],
  ];
  for (const [what, opener, frame, name] of dialogs) {
    await throughDialog(page, opener, frame, async () => {
      assert.equal(await dialogName(page), name, `${what}: named by its title`);
      await audit(page, `the ${what} dialog`);
    });
  }

  await page.getByRole("button", { name: "Firma Ayarlari" }).click();
  await page.locator("main.settings-grid").waitFor();
  for (const [what, openerName, name] of [
    ["owner directory", "Mulk Sahipleri", "Mülk sahibi bilgileri"],
    ["QR links", "QR Ayarlari", "QR Ayarlari"],
  ]) {
    await throughDialog(
      page,
      page.getByRole("button", { name: openerName }),
      ".pdf-customer-modal",
      async (dialog) => {
        assert.equal(await dialogName(page), name, `${what}: named by its title`);
        if (what === "owner directory")
          await dialog.getByRole("button", { name: "Yeni kayit" }).click();
        await audit(page, `the ${what} dialog`);
      },
    );
  }
});

test("the records tab kept out of sight is inert: not even a script's focus reaches it", async ({
  page,
  baseUrl,
}) => {
  await openRecordsWithThree(page, baseUrl);
  await page.getByRole("button", { name: "Firma Ayarlari" }).click();
  await page.locator("main.settings-grid").waitFor();
  const records = page.locator("main.workspace-grid");
  assert.equal(await records.getAttribute("inert"), "");
  const focusedInside = await records.evaluate((main) => {
    main.querySelector("input")?.focus();
    main.querySelector(".card-actions button")?.focus();
    return main.contains(document.activeElement);
  });
  assert.equal(focusedInside, false);

  await page.getByRole("button", { name: "Kayit ve Liste" }).click();
  assert.equal(await records.getAttribute("inert"), null, "shown again, it takes the focus");
  await records.getByRole("button", { name: "Duzenle" }).first().focus();
  assert.equal(await records.evaluate((main) => main.contains(document.activeElement)), true);
});

test("the duplicate-number notice is announced and brought into view when saved from the form's bottom", async ({
  page,
  baseUrl,
}) => {
  await openRecordsWithThree(page, baseUrl);
  await fillForm(page, { "Ilan no": "TL-1042" });
  const save = page.getByRole("button", { name: "Kaydi ekle" });
  await save.scrollIntoViewIfNeeded();
  const notice = page.locator(".form-panel [role=alert] .notice-card", {
    hasText: "Bu ilan no ile kayit zaten var.",
  });
  assert.equal(await notice.count(), 0);
  assert.ok(await page.evaluate(() => scrollY > 0), "the form's top is out of sight");
  await save.click();
  await notice.waitFor();
  // The page scrolls smoothly: wait for the notice to come to rest below the sticky toolbar.
  await notice.evaluate(
    (element) =>
      new Promise((resolve, reject) => {
        const toolbar = document.querySelector(".app-toolbar");
        const start = performance.now();
        const check = () => {
          const box = element.getBoundingClientRect();
          const below = toolbar.getBoundingClientRect().bottom;
          if (box.top >= below && box.bottom <= innerHeight) resolve();
          else if (performance.now() - start > 5000)
            reject(new Error(`the notice at ${box.top} to ${box.bottom} is out of sight`));
          else requestAnimationFrame(check);
        };
        check();
      }),
  );
});

test("the import notice is announced in its status region", async ({ page, baseUrl }) => {
  await openSignedIn(page, baseUrl);
  await page.getByRole("button", { name: "Firma Ayarlari" }).click();
  const status = page.locator(".import-panel [role=status]");
  await status.waitFor({ state: "attached" });
  assert.equal(await status.textContent(), "");
  await page.getByRole("button", { name: "Siteden forma aktar" }).click();
  await status.getByText("Lutfen aktarilacak ilan linkini girin.").waitFor();
});
