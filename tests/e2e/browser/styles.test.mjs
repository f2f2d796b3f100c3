// The look of the screens, checked through computed styles and layout boxes rather than pixels; the
// screenshots written here are for a reviewer's eyes and are never compared.
import assert from "node:assert/strict";
import { join } from "node:path";

import { openApp, signedInStorage, test } from "./harness.mjs";
import {
  openRecordsWithThree,
  openSignedIn,
  pictureFile,
  threeRecords,
} from "./sample-records.mjs";

const accent = "rgb(155, 107, 67)";
const accentRing = "rgba(155, 107, 67, 0.18) 0px 0px 0px 4px";
const hairline = "rgba(87, 63, 40, 0.14)";

/** Waits until the element's running transitions have ended, so its computed style is the final one. */
async function settled(locator) {
  await locator.evaluate((element) =>
    Promise.all(element.getAnimations().map((animation) => animation.finished)),
  );
}

async function styleOf(locator, names) {
  return locator.evaluate((element, properties) => {
    const style = getComputedStyle(element);
    return Object.fromEntries(properties.map((name) => [name, style.getPropertyValue(name)]));
  }, names);
}

async function boxOf(locator) {
  const box = await locator.boundingBox();
  assert.ok(box, "element is laid out");
  return box;
}

/** Layout lengths are multiples of 1/64 px; half a pixel tells a real difference from rounding. */
function assertNear(actual, expected, message) {
  assert.ok(Math.abs(actual - expected) < 0.5, `${message}: ${actual} is not ${expected}`);
}

function columnCount(templateColumns) {
  return templateColumns.trim().split(/\s+/).length;
}

async function shoot(page, artifacts, name) {
  await page.screenshot({ path: join(artifacts, "screenshots", `${name}.png`) });
}

test("records tab: the list sits beside the 420 px form column above 1120 px and below it at 1120 px", async ({
  page,
  baseUrl,
}) => {
  await page.setViewportSize({ width: 1121, height: 940 });
  await openRecordsWithThree(page, baseUrl);
  const form = page.locator("main.workspace-grid > .form-panel");
  const list = page.locator("main.workspace-grid > .listing-panel");

  let formBox = await boxOf(form);
  let listBox = await boxOf(list);
  assertNear(formBox.width, 420, "form column width");
  assertNear(listBox.y, formBox.y, "both columns start on the same line");
  assertNear(listBox.x, formBox.x + 420 + 24, "the list follows the form after the 24 px gap");
  const toolsBox = await boxOf(list.locator(".listing-tools"));
  const cardsBox = await boxOf(list.locator(".listing-grid"));
  assertNear(
    cardsBox.y,
    toolsBox.y + toolsBox.height + 24,
    "the cards start 24 px below the tools",
  );

  await page.setViewportSize({ width: 1120, height: 940 });
  formBox = await boxOf(form);
  listBox = await boxOf(list);
  assertNear(listBox.x, formBox.x, "the list starts at the form's left edge");
  assertNear(listBox.width, formBox.width, "both columns take the whole width");
  assert.ok(formBox.width > 420);
  assertNear(listBox.y, formBox.y + formBox.height + 24, "the list goes below the form");
  const cardColumns = await page
    .locator(".listing-grid")
    .evaluate((grid) => getComputedStyle(grid).gridTemplateColumns);
  assert.equal(columnCount(cardColumns), 1, "the cards go to one column as well");
});

test("settings tab: the import panel goes below the settings panel at 1120 px", async ({
  page,
  baseUrl,
}) => {
  await page.setViewportSize({ width: 1121, height: 940 });
  await openSignedIn(page, baseUrl);
  await page.getByRole("button", { name: "Firma Ayarlari" }).click();
  const settings = page.locator("main.settings-grid > .settings-panel");
  const importer = page.locator("main.settings-grid > .import-panel");
  await settings.waitFor();

  let settingsBox = await boxOf(settings);
  let importBox = await boxOf(importer);
  assertNear(importBox.y, settingsBox.y, "both panels start on the same line");
  assert.ok(importBox.x >= settingsBox.x + settingsBox.width + 24);

  await page.setViewportSize({ width: 1120, height: 940 });
  settingsBox = await boxOf(settings);
  importBox = await boxOf(importer);
  assertNear(importBox.x, settingsBox.x, "the import panel starts at the left edge");
  assert.ok(importBox.y >= settingsBox.y + settingsBox.height + 24);
});

test("toolbar and form rows: one row at 721 px, stacked at 720 px", async ({ page, baseUrl }) => {
  await page.setViewportSize({ width: 721, height: 940 });
  await openSignedIn(page, baseUrl);
  const toolbar = page.locator(".app-toolbar");
  const parts = [".top-tabs", ".toolbar-support", ".access-status"].map((selector) =>
    toolbar.locator(selector),
  );
  const threeRow = page.locator(".form-panel .form-row.form-row-three").first();
  const twoRow = page.locator(".form-panel .form-row:not(.form-row-three)").first();
  await threeRow.waitFor();

  const wide = await Promise.all(parts.map(boxOf));
  for (const box of wide.slice(1)) {
    const middle = box.y + box.height / 2;
    const first = wide[0];
    assert.ok(middle > first.y && middle < first.y + first.height, "the parts share one row");
  }
  assert.ok(wide[0].x + wide[0].width <= wide[1].x && wide[1].x + wide[1].width <= wide[2].x);
  const wideThree = await Promise.all([0, 1, 2].map((n) => boxOf(threeRow.locator("> *").nth(n))));
  assert.equal(new Set(wideThree.map((box) => box.y)).size, 1, "three fields side by side");
  assert.equal(new Set(wideThree.map((box) => box.x)).size, 3);
  const wideTwo = await Promise.all([0, 1].map((n) => boxOf(twoRow.locator("> *").nth(n))));
  assert.equal(wideTwo[0].y, wideTwo[1].y);

  await page.setViewportSize({ width: 720, height: 940 });
  const toolbarBox = await boxOf(toolbar);
  const narrow = await Promise.all(parts.map(boxOf));
  for (let n = 0; n < narrow.length; n += 1) {
    assertNear(narrow[n].x, toolbarBox.x, "each part starts at the toolbar's left edge");
    assertNear(narrow[n].width, toolbarBox.width, "and stretches across it");
    if (n > 0) assert.ok(narrow[n].y >= narrow[n - 1].y + narrow[n - 1].height, "parts stack");
  }
  assert.equal(
    (await styleOf(parts[2], ["border-top-left-radius"]))["border-top-left-radius"],
    "22px",
  );
  const narrowThree = await Promise.all(
    [0, 1, 2].map((n) => boxOf(threeRow.locator("> *").nth(n))),
  );
  assert.equal(new Set(narrowThree.map((box) => box.x)).size, 1, "one column");
  assert.ok(narrowThree[1].y > narrowThree[0].y && narrowThree[2].y > narrowThree[1].y);
  const narrowTwo = await Promise.all([0, 1].map((n) => boxOf(twoRow.locator("> *").nth(n))));
  assert.equal(narrowTwo[0].x, narrowTwo[1].x);
  assert.ok(narrowTwo[1].y > narrowTwo[0].y);

  for (const selector of [".listing-search-row", ".listing-tool-row"]) {
    const row = page.locator(`.listing-tools > ${selector}`);
    const rowBox = await boxOf(row);
    const items = await row.locator("> *").all();
    assert.ok(items.length >= 3, `${selector} has its controls`);
    for (const item of items) {
      const box = await boxOf(item);
      assertNear(box.x, rowBox.x, `${selector}: each control starts at the row's left edge`);
      assertNear(box.width, rowBox.width, `${selector}: and takes the row's whole width`);
    }
  }
});

test("a focused field shows the accent border and the 4 px soft ring instead of an outline", async ({
  page,
  baseUrl,
}) => {
  await openSignedIn(page, baseUrl);
  const fields = {
    "one-line text": page.locator(".form-panel input[type=text]").first(),
    "drop-down": page.locator(".form-panel select").first(),
    "text area": page.locator(".form-panel textarea").first(),
  };
  for (const [kind, field] of Object.entries(fields)) {
    await field.waitFor();
    const before = await styleOf(field, ["border-top-color", "box-shadow"]);
    assert.equal(before["border-top-color"], hairline, `${kind}: hairline border at rest`);
    assert.equal(before["box-shadow"], "none", `${kind}: no ring at rest`);

    await field.focus();
    await settled(field);
    const focused = await styleOf(field, [
      "border-top-color",
      "border-left-color",
      "box-shadow",
      "outline-style",
    ]);
    assert.equal(focused["border-top-color"], accent, `${kind}: accent border`);
    assert.equal(focused["border-left-color"], accent, `${kind}: accent border all round`);
    assert.equal(focused["box-shadow"], accentRing, `${kind}: 4 px soft ring`);
    assert.equal(focused["outline-style"], "none", `${kind}: no outline`);
  }
});

test("a Satilik chip is green and a Kiralik chip blue", async ({ page, baseUrl }) => {
  await openRecordsWithThree(page, baseUrl);
  const chips = page.locator(".listing-card .status-chip");
  const seen = await chips.evaluateAll((elements) =>
    elements.map((chip) => {
      const style = getComputedStyle(chip);
      return {
        text: chip.textContent.trim(),
        color: style.color,
        background: style.backgroundColor,
      };
    }),
  );
  assert.deepEqual(seen, [
    { text: "Satilik", color: "rgb(14, 93, 67)", background: "rgba(24, 102, 74, 0.12)" },
    { text: "Kiralik", color: "rgb(24, 64, 125)", background: "rgba(39, 84, 145, 0.12)" },
    { text: "Kiralik", color: "rgb(24, 64, 125)", background: "rgba(39, 84, 145, 0.12)" },
  ]);
});

test("the gallery lies above the dialog frames, even one drawn after it", async ({
  page,
  baseUrl,
}) => {
  await openRecordsWithThree(page, baseUrl);
  await page.getByRole("button", { name: "Destek" }).click();
  const support = page.locator(".pdf-customer-modal");
  await support.waitFor();

  // The support dialog's backdrop covers the cards: the click is sent to the picture button itself.
  await page.locator(".listing-card .card-image-button").first().dispatchEvent("click");
  const gallery = page.locator(".gallery-modal");
  await gallery.waitFor();

  // A frame placed after the gallery in the document would win on order alone.
  await page.evaluate(() => {
    const frame = document.createElement("div");
    frame.className = "pdf-preview-modal";
    frame.innerHTML = '<div class="gallery-backdrop"></div><div class="pdf-preview-content"></div>';
    document.body.append(frame);
  });

  const levels = await page.evaluate(() =>
    [".pdf-customer-modal", ".pdf-preview-modal", ".gallery-modal"].map(
      (selector) => getComputedStyle(document.querySelector(selector)).zIndex,
    ),
  );
  assert.deepEqual(levels, ["2147483646", "2147483646", "2147483647"]);

  const hits = await page.evaluate(() =>
    [
      [innerWidth / 2, innerHeight / 2],
      [5, 5],
      [innerWidth - 5, innerHeight - 5],
    ].map(([x, y]) => document.elementFromPoint(x, y)?.closest(".gallery-modal") !== null),
  );
  assert.deepEqual(hits, [true, true, true], "the gallery is on top wherever one looks");
});

test("a disabled main button looks like an enabled one, while disabled photo actions fade", async ({
  page,
  baseUrl,
}) => {
  await openSignedIn(page, baseUrl);
  const look = [
    "background-image",
    "color",
    "box-shadow",
    "opacity",
    "cursor",
    "border-top-style",
    "filter",
  ];
  const buttons = [
    page.locator(".form-panel .form-actions .primary-button"),
    page.locator(".app-toolbar .secondary-button"),
  ];
  for (const button of buttons) {
    await button.waitFor();
    await button.evaluate((element) => (element.disabled = false));
    const enabled = await styleOf(button, look);
    await button.evaluate((element) => (element.disabled = true));
    assert.deepEqual(await styleOf(button, look), enabled);
  }

  await page
    .locator(".upload-box input[type=file]")
    .setInputFiles([pictureFile(20), pictureFile(200)]);
  const cards = page.locator(".upload-preview-grid .preview-card");
  await cards.nth(1).waitFor();

  const actions = await cards.evaluateAll((elements) =>
    elements.map((card) =>
      [...card.querySelectorAll("button")].map((button) => {
        const style = getComputedStyle(button);
        return [button.textContent, button.disabled, style.opacity, style.cursor];
      }),
    ),
  );
  assert.deepEqual(actions, [
    [
      ["\u2039", true, "0.45", "not-allowed"],
      ["Kapak", true, "0.45", "not-allowed"],
      ["\u203a", false, "1", "pointer"],
      ["Kaldir", false, "1", "pointer"],
    ],
    [
      ["\u2039", false, "1", "pointer"],
      ["Kapak", false, "1", "pointer"],
      ["\u203a", true, "0.45", "not-allowed"],
      ["Kaldir", false, "1", "pointer"],
    ],
  ]);
});

test("screenshots of the access screen, the records tab, the settings tab and an open dialog", async ({
  page,
  baseUrl,
  artifacts,
}) => {
  await openApp(page, baseUrl);
  await page.locator(".access-card").waitFor();
  await shoot(page, artifacts, "access-screen");

  await page.evaluate(
    (entries) => {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    },
    { ...signedInStorage(), "vitrova-records": JSON.stringify(threeRecords) },
  );
  await page.reload();
  await page.locator(".listing-card").nth(2).waitFor();
  await page.evaluate(() => Promise.all([...document.images].map((image) => image.decode())));
  await shoot(page, artifacts, "records-tab");

  await page.getByRole("button", { name: "Firma Ayarlari" }).click();
  await page.locator("main.settings-grid").waitFor();
  await shoot(page, artifacts, "settings-tab");

  await page.getByRole("button", { name: "Destek" }).click();
  await page.locator(".pdf-customer-modal").waitFor();
  await shoot(page, artifacts, "support-dialog");
});
