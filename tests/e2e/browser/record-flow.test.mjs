// A record's whole life through the real screens in a browser (web-storage records): entered with three
// photos, reordered, saved, edited, found by search, presented in the gallery and removed.
import assert from "node:assert/strict";

import { openApp, signedInStorage, test } from "./harness.mjs";

/** A small picture file of its own colour, so each photo can be told apart by its data URL. */
function photoFile(name, color) {
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 30">` +
    `<rect width="40" height="30" fill="${color}"/></svg>`;
  const buffer = Buffer.from(svg);
  const url = `data:image/svg+xml;base64,${buffer.toString("base64")}`;
  return { name, mimeType: "image/svg+xml", buffer, url };
}

const [first, second, third] = [
  photoFile("bir.svg", "#c0392b"),
  photoFile("iki.svg", "#27ae60"),
  photoFile("uc.svg", "#2980b9"),
];

function storedRecords(page) {
  return page.evaluate(() => JSON.parse(localStorage.getItem("vitrova-records") ?? "[]"));
}

function previewOrder(page) {
  return page
    .locator(".upload-preview-grid .preview-card img")
    .evaluateAll((images) => images.map((image) => image.getAttribute("src")));
}

async function fill(page, values) {
  for (const [label, value] of Object.entries(values)) {
    await page.locator(".property-form").getByLabel(label, { exact: true }).fill(value);
  }
}

test("a record is entered with three photos, reordered, saved, edited, found, presented and removed", async ({
  page,
  baseUrl,
}) => {
  await openApp(page, baseUrl, signedInStorage());
  const save = page.getByRole("button", { name: "Kaydi ekle" });
  // The save button waits for the start-up load; Playwright's click waits until it is enabled.
  await save.waitFor();

  await fill(page, {
    "Ilan no": "E2E-61",
    Baslik: "Bahceli mustakil ev",
    Fiyat: "7.250.000 TL",
    Sehir: "Mugla",
    Ilce: "Datca",
    m2: "180",
  });
  await page.locator('.upload-box input[type="file"]').setInputFiles([first, second, third]);
  await page.getByAltText("Onizleme 3").waitFor();
  assert.deepEqual(await previewOrder(page), [first.url, second.url, third.url]);

  // The third photo becomes the cover; the others keep their order behind it.
  const cards = page.locator(".upload-preview-grid .preview-card");
  await cards.nth(2).getByRole("button", { name: "Kapak" }).click();
  assert.deepEqual(await previewOrder(page), [third.url, first.url, second.url]);

  // The first photo dragged onto the second place.
  await cards.nth(0).dragTo(cards.nth(1));
  assert.deepEqual(await previewOrder(page), [first.url, third.url, second.url]);
  assert.equal(await page.locator(".preview-card.dragging").count(), 0);

  await save.click();
  const card = page.locator(".listing-card", { hasText: "E2E-61" });
  await card.waitFor();
  assert.equal(await page.getByLabel("Ilan no", { exact: true }).inputValue(), "");
  let [stored] = await storedRecords(page);
  assert.equal(stored.listingNo, "E2E-61");
  assert.deepEqual(stored.images, [first.url, third.url, second.url]);
  assert.equal(await card.locator(".image-badge").textContent(), "3 gorsel");
  assert.equal(await card.getByAltText("Bahceli mustakil ev").getAttribute("src"), first.url);

  // Edit it: the form takes the record with its photos, the save keeps its identity.
  await card.getByRole("button", { name: "Duzenle" }).click();
  await page.getByRole("heading", { name: "Portfoyu guncelle" }).waitFor();
  assert.deepEqual(await previewOrder(page), [first.url, third.url, second.url]);
  await fill(page, { Baslik: "Bahceli mustakil tas ev" });
  await page.getByRole("button", { name: "Degisiklikleri kaydet" }).click();
  await page.getByRole("heading", { name: "Portfoy ekle" }).waitFor();
  const [edited] = await storedRecords(page);
  assert.equal(edited.id, stored.id);
  assert.equal(edited.title, "Bahceli mustakil tas ev");
  assert.ok(edited.updatedAt > edited.createdAt, "the edit stamps its change time");
  stored = edited;

  // Search: city and district joined by one blank find it; an unrelated text hides it.
  const search = page.getByLabel("Kayit ara");
  await search.fill("mugla datca");
  await card.waitFor();
  await search.fill("ankara");
  await page.getByText("Aramaya uygun kayit bulunamadi.").waitFor();
  assert.equal(await page.locator(".listing-card").count(), 0);
  await search.fill("e2e-61");
  await card.waitFor();

  // The gallery steps around both ends.
  await card.getByRole("button", { name: "Galeri" }).click();
  const gallery = page.locator(".gallery-modal");
  await gallery.waitFor();
  const shown = () =>
    gallery.getByAltText("Bahceli mustakil tas ev galeri gorseli").getAttribute("src");
  const order = [first.url, third.url, second.url];
  assert.equal(await shown(), order[0]);
  await gallery.getByRole("button", { name: "Geri" }).click();
  assert.equal(await shown(), order[2]);
  await gallery.getByRole("button", { name: "Ileri" }).click();
  assert.equal(await shown(), order[0]);
  await gallery.getByRole("button", { name: "Ileri" }).click();
  await gallery.getByRole("button", { name: "Ileri" }).click();
  assert.equal(await shown(), order[2]);
  assert.equal(await gallery.locator(".thumb.active img").getAttribute("alt"), "Kucuk gorsel 3");
  await gallery.getByRole("button", { name: "Ileri" }).click();
  assert.equal(await shown(), order[0]);
  await gallery.getByRole("button", { name: "Kapat" }).click();
  await gallery.waitFor({ state: "detached" });

  await card.getByRole("button", { name: "Sil" }).click();
  await card.waitFor({ state: "detached" });
  assert.deepEqual(await storedRecords(page), []);
  assert.equal(await page.locator(".form-panel .notice-card").count(), 0);
});
