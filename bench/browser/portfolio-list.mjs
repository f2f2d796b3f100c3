// The portfolio list with a large portfolio against a small one, in Debian's Chromium on the built front
// end (browser fallback): a search keystroke that narrows the list, one that clears the search, and
// opening the records tab from the settings tab, each until the updated list is painted. Prints the
// medians for 10 and for 1,000 records and their ratio; times are reported, never judged.
//
// Environment: FRONTEND_DIST, another build of the front end to measure (default frontend/dist);
// BENCH_RUNS, measured runs of each case after two warm-ups (default 9); CHROMIUM_PATH.
import { existsSync } from "node:fs";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { launchChromium, signedInStorage } from "../../tests/e2e/browser/harness.mjs";
import { startStaticServer } from "../../tests/e2e/browser/static-server.mjs";
import { installListTiming } from "./list-timing.mjs";
import { makeJpegPhotos } from "./photos.mjs";
import { seedRecords } from "./seed-records.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
const dist = process.env.FRONTEND_DIST ?? join(root, "frontend/dist");
const runs = Number(process.env.BENCH_RUNS ?? 9);
const warmUps = 2;
const sizes = [10, 1000];
// 4,000 photos of this length make a stored list of some 400 M characters: V8 allows a string of at
// most 2^29 - 24, so larger photos need fewer records.
const photoChars = 100_000;
const target = 3;
// The search lands on one district; the letter occurs in no other searched field of the records.
const narrowingKey = "z";
const recordsTab = "Kayit ve Liste";
const settingsTab = "Firma Ayarlari";

if (!existsSync(join(dist, "index.html"))) {
  console.error(`portfolio-list: ${dist} holds no built front end; make bench builds it`);
  process.exit(1);
}

const ms = (value) => `${value.toFixed(1)} ms`;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

async function openPortfolio(browser, count, photos) {
  const context = await browser.newContext({ viewport: { width: 1480, height: 940 } });
  await seedRecords(context, { count, photos, session: signedInStorage() });
  await installListTiming(context);
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  await page.goto(url);
  // Settled: the cards near the window are there; the others come as the list is scrolled to them.
  await page.waitForFunction(
    () =>
      document.querySelector(".listing-grid > .listing-card") !== null &&
      window.__benchTiming.settled(),
    undefined,
    { timeout: 180_000, polling: 250 },
  );
  if (errors.length > 0) throw errors[0];
  const narrowed = await page.evaluate((key) => window.__benchRecords.matching(key), narrowingKey);
  if (narrowed === 0 || narrowed === count)
    throw new Error(`search "${narrowingKey}" does not narrow`);
  return { count, context, page, narrowed };
}

async function settle(page) {
  await page.evaluate(() => window.__benchTiming.settle());
}

async function typeKey(page, key, expected) {
  await settle(page);
  await page.evaluate((cards) => window.__benchTiming.armKeystroke(cards), expected);
  await page.keyboard.press(key);
  return page.evaluate(() => window.__benchTiming.result());
}

async function openRecordsTab(page, expected) {
  await page.locator(".top-tabs button", { hasText: settingsTab }).click();
  await page.locator(".settings-grid").waitFor();
  await settle(page);
  await page.evaluate(({ label, cards }) => window.__benchTiming.armTabClick(label, cards), {
    label: recordsTab,
    cards: expected,
  });
  await page.locator(".top-tabs button", { hasText: recordsTab }).click();
  return page.evaluate(() => window.__benchTiming.result());
}

/**
 * Medians of every case for each portfolio size. The sizes take turns run by run, so that a change in
 * the machine's load meanwhile reaches both sides of a ratio alike.
 */
async function measureAll(portfolios) {
  const times = new Map(
    portfolios.map(({ count }) => [count, { narrowing: [], clearing: [], tabOpen: [] }]),
  );
  for (const { page } of portfolios) await page.locator(".search-box input").focus();
  for (let run = 0; run < warmUps + runs; run += 1) {
    for (const { count, page, narrowed } of portfolios) {
      const narrowing = await typeKey(page, narrowingKey, narrowed);
      const clearing = await typeKey(page, "Backspace", count);
      if (run < warmUps) continue;
      times.get(count).narrowing.push(narrowing);
      times.get(count).clearing.push(clearing);
    }
  }
  for (let run = 0; run < warmUps + runs; run += 1) {
    for (const { count, page } of portfolios) {
      const tabOpen = await openRecordsTab(page, count);
      if (run >= warmUps) times.get(count).tabOpen.push(tabOpen);
    }
  }
  const medians = {};
  for (const [count, cases] of times) {
    medians[count] = Object.fromEntries(
      Object.entries(cases).map(([name, values]) => [name, median(values)]),
    );
  }
  return medians;
}

const { server, url } = await startStaticServer(dist);
const browser = await launchChromium([
  // gc() between runs, so that one run's garbage is not collected inside the next one's measurement.
  "--js-flags=--expose-gc",
]);

try {
  const photos = await makeJpegPhotos(browser, 8, photoChars);
  const portfolios = [];
  for (const count of sizes) portfolios.push(await openPortfolio(browser, count, photos));
  const loadBefore = loadavg()[0];
  const results = await measureAll(portfolios);
  const loadAfter = loadavg()[0];
  for (const { context } of portfolios) await context.close();

  const [small, large] = sizes.map((count) => results[count]);
  const [smallNarrowed, largeNarrowed] = portfolios.map(({ narrowed }) => narrowed);
  const cases = [
    [`search, narrowing key (${smallNarrowed} and ${largeNarrowed} cards left)`, "narrowing"],
    ["search, clearing the search", "clearing"],
    ["opening the records tab from settings", "tabOpen"],
  ];
  const photoKb = Math.round(
    photos.reduce((sum, photo) => sum + photo.length, 0) / photos.length / 1000,
  );
  // Details on standard error: the table of both sizes.
  console.error(
    `portfolio list in Chromium ${browser.version()}: 4 photos a record (JPEG data URLs of ` +
      `~${photoKb} KB), median of ${runs} runs from the keystroke or click until the updated list ` +
      `is painted; load average ${loadBefore.toFixed(1)} before, ${loadAfter.toFixed(1)} after`,
  );
  const header = ["case", "10 records", "1,000 records", "ratio", "target"];
  const table = cases.map(([label, key]) => {
    const ratio = large[key] / small[key];
    const verdict = ratio <= target ? "met" : "missed";
    return [label, ms(small[key]), ms(large[key]), `${ratio.toFixed(2)}x`, `${target}x ${verdict}`];
  });
  const widths = header.map((_, column) =>
    Math.max(...[header, ...table].map((row) => row[column].length)),
  );
  for (const row of [header, ...table]) {
    const cells = row.map((cell, column) =>
      column === 0 ? cell.padEnd(widths[0]) : cell.padStart(widths[column]),
    );
    console.error(cells.join("  "));
  }
  // For bench/run: figure, ours (1,000 records), its limit (10 records), unit, target ratio.
  for (const [label, key] of cases) {
    const figure = `portfolio list, ${label}: 1,000 records against 10`;
    console.log([figure, large[key].toFixed(2), small[key].toFixed(2), "ms", target].join("\t"));
  }
} finally {
  await browser.close();
  server.close();
}
