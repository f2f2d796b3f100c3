// The size of a brochure with eight photos, made the way a consultant makes it: in Debian's Chromium on
// the built front end (browser version), the record card's PDF button, "Bilgisiz indir", and the file
// the browser downloads. Its size is set beside the photos' own file sizes: 1.5 times their sum plus
// 150 KB for the fonts, the QR code and the pages is the limit. JPEG photos go into the file unchanged;
// the PNG ones are decoded and compressed anew, so their share can grow or shrink a little.
//
// Environment: FRONTEND_DIST, another build of the front end to measure (default frontend/dist);
// CHROMIUM_PATH.
import { existsSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { launchChromium, openApp, signedInStorage } from "../../tests/e2e/browser/harness.mjs";
import { startStaticServer } from "../../tests/e2e/browser/static-server.mjs";
import { makeJpegPhotos } from "./photos.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
const dist = process.env.FRONTEND_DIST ?? join(root, "frontend/dist");
const jpegCount = 5;
const jpegChars = 90_000;
const limitFactor = 1.5;
const limitAllowanceKb = 150;

if (!existsSync(join(dist, "index.html"))) {
  console.error(`brochure-size: ${dist} holds no built front end; make bench builds it`);
  process.exit(1);
}

/**
 * Page side, self-contained: three PNG pictures of the kinds a listing carries besides photos, as
 * data URLs: a floor plan (lines on white), a site map with labels, and a small photo-like picture
 * with grain, which PNG stores at its largest.
 */
function drawPngs() {
  const canvas = (width, height) => {
    const element = document.createElement("canvas");
    element.width = width;
    element.height = height;
    return [element, element.getContext("2d")];
  };
  const writeLabels = (context, colour, font, labels) => {
    context.fillStyle = colour;
    context.font = font;
    for (const [text, x, y] of labels) context.fillText(text, x, y);
  };

  const [plan, planContext] = canvas(1400, 1000);
  planContext.fillStyle = "#ffffff";
  planContext.fillRect(0, 0, 1400, 1000);
  planContext.strokeStyle = "#263238";
  planContext.lineWidth = 10;
  planContext.strokeRect(80, 80, 1240, 840);
  planContext.lineWidth = 6;
  for (const [x1, y1, x2, y2] of [
    [620, 80, 620, 560],
    [80, 560, 1320, 560],
    [980, 560, 980, 920],
    [360, 560, 360, 920],
  ]) {
    planContext.beginPath();
    planContext.moveTo(x1, y1);
    planContext.lineTo(x2, y2);
    planContext.stroke();
  }
  planContext.fillStyle = "#e8eef2";
  planContext.fillRect(640, 100, 660, 440);
  writeLabels(planContext, "#263238", "36px sans-serif", [
    ["Salon 32 m2", 760, 330],
    ["Yatak odasi 14 m2", 180, 330],
    ["Mutfak", 140, 760],
    ["Banyo", 1080, 760],
    ["Oda 11 m2", 560, 760],
  ]);

  const [map, mapContext] = canvas(1200, 900);
  mapContext.fillStyle = "#f1efe9";
  mapContext.fillRect(0, 0, 1200, 900);
  mapContext.fillStyle = "#cfe3c5";
  mapContext.fillRect(700, 80, 380, 260);
  mapContext.fillStyle = "#b9d3ea";
  mapContext.fillRect(0, 700, 1200, 200);
  mapContext.strokeStyle = "#ffffff";
  mapContext.lineWidth = 28;
  for (let at = 60; at < 1200; at += 210) {
    mapContext.beginPath();
    mapContext.moveTo(at, 0);
    mapContext.lineTo(at + 120, 700);
    mapContext.stroke();
  }
  mapContext.fillStyle = "#c62828";
  mapContext.beginPath();
  mapContext.arc(520, 380, 26, 0, Math.PI * 2);
  mapContext.fill();
  writeLabels(mapContext, "#37474f", "30px sans-serif", [
    ["Sahil yolu", 80, 680],
    ["Park", 820, 220],
    ["Okul", 300, 180],
    ["Metro", 900, 520],
  ]);

  const [photo, photoContext] = canvas(480, 360);
  const sky = photoContext.createLinearGradient(0, 0, 0, 360);
  sky.addColorStop(0, "#9cc3e6");
  sky.addColorStop(1, "#5d4a3a");
  photoContext.fillStyle = sky;
  photoContext.fillRect(0, 0, 480, 360);
  let state = 7;
  const random = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  const grain = photoContext.getImageData(0, 0, 480, 360);
  for (let at = 0; at < grain.data.length; at += 4) {
    const noise = (random() - 0.5) * 18;
    for (let channel = 0; channel < 3; channel += 1) grain.data[at + channel] += noise;
  }
  photoContext.putImageData(grain, 0, 0);

  return [plan, map, photo].map((element) => element.toDataURL("image/png"));
}

function brochureRecord(images) {
  const time = "2026-03-01T09:00:00.000Z";
  return {
    id: "bench-brochure",
    listingNo: "VT-20401",
    propertyAuthorizationNo: "YT-4410",
    eidsNo: "2100451",
    title: "Satilik 3+1 deniz manzarali daire, Karsiyaka",
    price: "6.750.000 TL",
    city: "Izmir",
    district: "Karsiyaka",
    status: "Satilik",
    squareMeters: "135",
    rooms: "3+1",
    bathrooms: "2",
    floor: "4",
    parking: "Var",
    elevator: "Var",
    heating: "Kombi",
    siteName: "Gunes Sitesi",
    deedStatus: "Kat mulkiyeti",
    ownerName: "Ayse Kaya",
    ownerPhone: "0532 100 0000",
    ownerEmail: "malik@example.com",
    ownerNote: "",
    customerName: "",
    customerPhone: "",
    customerEmail: "",
    customerNote: "",
    description:
      "Sahile yuruyus mesafesinde, gunes alan, genis balkonlu ve ferah bir daire. Mutfak ve banyo " +
      "yenilendi, tum odalar parke. Site icinde otopark, cocuk parki ve 7/24 guvenlik bulunuyor.",
    images,
    createdAt: time,
    updatedAt: time,
  };
}

const bytesOfDataUrl = (url) => Buffer.from(url.slice(url.indexOf(",") + 1), "base64").length;
const kb = (bytes) => bytes / 1000;

const { server, url } = await startStaticServer(dist);
const browser = await launchChromium();
const scratch = mkdtempSync(join(tmpdir(), "vitrova-brochure-size-"));
try {
  const jpegs = (await makeJpegPhotos(browser, jpegCount, jpegChars)).map(
    (base64) => `data:image/jpeg;base64,${base64}`,
  );
  const drawing = await browser.newPage();
  const pngs = await drawing.evaluate(drawPngs);
  await drawing.close();
  // The cover photo is a JPEG; the PNG pictures come among the later ones.
  const photos = [jpegs[0], pngs[0], jpegs[1], pngs[1], jpegs[2], pngs[2], jpegs[3], jpegs[4]];

  const context = await browser.newContext({ acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await openApp(page, url, {
    ...signedInStorage(),
    "vitrova-records": JSON.stringify([brochureRecord(photos)]),
  });
  const card = page.locator(".listing-card").first();
  await card.waitFor({ timeout: 60_000 });
  await card.getByRole("button", { name: "PDF", exact: true }).click();
  const downloading = page.waitForEvent("download", { timeout: 180_000 });
  await page.getByRole("button", { name: "Bilgisiz indir" }).click();
  const download = await downloading;
  const file = join(scratch, download.suggestedFilename());
  await download.saveAs(file);
  if (errors.length > 0) throw errors[0];

  const fileBytes = statSync(file).size;
  const photoBytes = photos.reduce((sum, photo) => sum + bytesOfDataUrl(photo), 0);
  const limitKb = limitFactor * kb(photoBytes) + limitAllowanceKb;
  const share = (list) => list.map((photo) => `${kb(bytesOfDataUrl(photo)).toFixed(0)}`).join(", ");
  console.error(
    `brochure of 8 photos in Chromium ${browser.version()}: ${download.suggestedFilename()} ` +
      `${kb(fileBytes).toFixed(1)} KB from ${kb(photoBytes).toFixed(1)} KB of photos ` +
      `(${(fileBytes / photoBytes).toFixed(2)}x their sum; JPEG ${share(jpegs)} KB, ` +
      `PNG ${share(pngs)} KB); limit ${limitFactor} x photos + ${limitAllowanceKb} KB = ` +
      `${limitKb.toFixed(1)} KB`,
  );
  // For bench/run: figure, ours, its limit, unit, target ratio.
  const figure = "brochure, 8 photos (5 JPEG, 3 PNG): size against 1.5 x photos + 150 KB";
  console.log([figure, kb(fileBytes).toFixed(1), limitKb.toFixed(1), "KB", 1].join("\t"));
  await context.close();
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, { recursive: true, force: true });
}
