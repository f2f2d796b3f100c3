// Files that are no pictures: refused when chosen as photos, and a stored one fails its brochure
// instead of ending up in a damaged PDF.
import assert from "node:assert/strict";

import { openApp, signedInStorage, test } from "./harness.mjs";

// A PNG of one pixel.
const onePixelPng = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==",
  "base64",
);
const note = Buffer.from("Alici ile persembe gorusulecek.\n");

function previews(page) {
  return page
    .locator(".upload-preview-grid .preview-card img")
    .evaluateAll((images) =>
      images.map((image) => [image.getAttribute("src").split(",")[0], image.naturalWidth]),
    );
}

test("a text file renamed .jpg is refused as a photo, the picture chosen with it is added", async ({
  page,
  baseUrl,
}) => {
  await openApp(page, baseUrl, signedInStorage());
  await page.getByRole("button", { name: "Kaydi ekle" }).waitFor();
  await page.locator('.upload-box input[type="file"]').setInputFiles([
    { name: "notlar.jpg", mimeType: "image/jpeg", buffer: note },
    // A PNG under a JPEG name: its bytes decide its type.
    { name: "salon.jpg", mimeType: "image/jpeg", buffer: onePixelPng },
  ]);
  await page.locator(".notice-card", { hasText: "notlar.jpg gorsel dosyasi degil." }).waitFor();
  await page.getByAltText("Onizleme 1").waitFor();
  assert.deepEqual(await previews(page), [["data:image/png;base64", 1]]);
});

test("a brochure whose stored photo is a text file fails with the PDF notice and downloads nothing", async ({
  page,
  baseUrl,
}) => {
  const record = {
    id: "rec-text-photo",
    listingNo: "TX-1",
    title: "Metin fotografli daire",
    price: "3.000.000 TL",
    city: "Izmir",
    district: "Bornova",
    status: "Satilik",
    images: [`data:image/jpeg;base64,${note.toString("base64")}`],
    createdAt: "2026-03-01T09:00:00.000Z",
  };
  await openApp(page, baseUrl, {
    ...signedInStorage(),
    "vitrova-records": JSON.stringify([record]),
  });
  const downloads = [];
  page.on("download", (download) => downloads.push(download.suggestedFilename()));
  const card = page.locator(".listing-card", { hasText: "TX-1" });
  await card.getByRole("button", { name: "PDF" }).click();
  await page.locator(".pdf-customer-modal").getByRole("button", { name: "Bilgisiz indir" }).click();
  await page
    .locator(".notice-card", {
      hasText: "PDF kaydedilemedi. Lutfen farkli bir klasor secip tekrar deneyin.",
    })
    .waitFor();
  assert.deepEqual(downloads, []);
  assert.equal(await page.locator(".pdf-customer-modal").count(), 1);
});
