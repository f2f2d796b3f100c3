// The portfolio list in the application's own web view (WebKitGTK), 1,000 records of four ~100 KB
// photos against 10: a search keystroke that narrows the list, one that clears the search, and
// opening the records tab from the settings tab, each from the input event until the updated list is
// painted with the cards in sight (the page-side timing of bench/browser/list-timing.mjs), through
// WebDriver's key and pointer events. Both windows stay open and the sizes take turns run by run,
// the one not measured minimised meanwhile, as a user has one window before them: left shown, the
// window measured just before went on painting after its page had settled and slowed the other's
// frames by up to 90 ms. Medians and their ratio. Besides, the longest the page's thread is held
// from the first card at start until the list has settled (the cards near the window are there; the
// others come as the list is scrolled towards them), the median of three starts, against the 100 ms
// within which the window is to answer, and on standard error how long the cleared list takes to
// settle.
//
// Environment: BENCH_RUNS, measured runs of each case after two warm-ups (default 9).
import { loadavg } from "node:os";
import { setTimeout as sleep } from "node:timers/promises";

import { startDriven } from "../../tests/e2e/desktop/lib/app.mjs";
import { waitFor } from "../../tests/e2e/desktop/lib/processes.mjs";
import { clickButton } from "../../tests/e2e/desktop/lib/ui.mjs";
import { webDriverKeys } from "../../tests/e2e/desktop/lib/webdriver.mjs";
import { X11 } from "../../tests/e2e/desktop/lib/x11.mjs";
import { installTiming } from "../browser/list-timing.mjs";
import { benchOnDesktop } from "./bench-desktop.mjs";
import { median } from "./launch-timing.mjs";
import { application, signedInProfile } from "./record-profile.mjs";

const sizes = [10, 1000];
const runs = Number(process.env.BENCH_RUNS ?? 9);
const warmUps = 2;
const target = 3;
// The window answers within this while records load.
const answerMs = 100;
// The fixture's records lie in twelve districts in turn; "z" is only in the tenth, Kazan.
const narrowingKey = "z";
const narrowedCount = (count) => Math.floor((count + 2) / 12);
const recordsTab = "Kayit ve Liste";
const settingsTab = "Firma Ayarlari";
// How long the settings show before the records tab is opened again.
const settingsReadMs = 600;
// Today's start-up load of 1,000 records is slow; past this the list cannot be measured.
const loadCapMs = 600_000;

const load = () => loadavg()[0].toFixed(1);

// Starts of the 1,000-record window whose longest hold at start is taken, the median of them: one
// start alone moved between 49 and 129 ms from run to run.
const holdStarts = 3;

/** Starts the application on `profile` and follows its list from the first card until settled. */
async function startAndFollow(profile, x11, count) {
  const app = await startDriven({ binary: application, profile, x11 });
  const startedAt = Date.now();
  await app.execute(`(${installTiming})(); window.__benchTiming.followArrival();`);
  const arrival = await waitFor(
    `the ${count} records' list`,
    () =>
      app.execute(
        `return document.querySelector(".listing-grid > .listing-card") !== null &&
           window.__benchTiming.settled();`,
      ),
    { timeoutMs: loadCapMs, intervalMs: 1000 },
  ).then(() =>
    app.executeAsync(`window.__benchTiming.arrival().then(arguments[arguments.length - 1]);`),
  );
  console.error(
    `${count} records: the list settled ${((Date.now() - startedAt) / 1000).toFixed(0)} s after the ` +
      `start, ${arrival.spanMs.toFixed(0)} ms after the first card, the page's thread held at most ` +
      `${arrival.longestHoldMs.toFixed(1)} ms at a time meanwhile`,
  );
  // Cards there before the probe was: the records came before it could watch.
  return { app, held: arrival.cardsBefore === 0 ? arrival.longestHoldMs : null };
}

async function openPortfolio(scratch, desktop, x11, count) {
  const { profile } = await signedInProfile(scratch, desktop, x11, count);
  const starts = count === sizes.at(-1) ? holdStarts : 1;
  const holds = [];
  for (let start = 1; start < starts; start += 1) {
    const { app, held } = await startAndFollow(profile, x11, count);
    holds.push(held);
    await app.end();
  }
  // The last start stays open for the cases measured on it.
  const { app, held } = await startAndFollow(profile, x11, count);
  holds.push(held);
  return {
    count,
    app,
    narrowed: narrowedCount(count),
    held: holds.includes(null) ? null : median(holds),
  };
}

const settle = (app) =>
  app.executeAsync(`window.__benchTiming.settle().then(arguments[arguments.length - 1]);`);
const result = (app) =>
  app.executeAsync(`window.__benchTiming.result().then(arguments[arguments.length - 1]);`);
// Polled: a script may take the driver at most 20 s, less than a large list may need to settle.
const completion = (app) =>
  waitFor("the list to settle", () => app.execute(`return window.__benchTiming.completed();`), {
    timeoutMs: loadCapMs,
    intervalMs: 250,
  });

async function typeKey({ app }, key, expected) {
  // Found again each time: the records tab may have been built anew.
  const [search] = await app.session.findElements("css selector", ".search-box input");
  await settle(app);
  await app.execute(`window.__benchTiming.armKeystroke(arguments[0]);`, expected);
  await app.session.sendKeys(search, key);
  return result(app);
}

async function openRecordsTab({ app, count }) {
  await clickButton(app, settingsTab);
  await waitFor("the settings tab", () =>
    app.execute(`return !!document.querySelector(".settings-grid");`),
  );
  await settle(app);
  // As a user who looked at the settings: once the page has drawn no frame for a while, the next one
  // costs the engine some 25 ms more (82 against 57 ms in a 10-record window), and a click a moment
  // after the settings appeared is not what a user does.
  await sleep(settingsReadMs);
  await app.execute(
    `window.__benchTiming.armTabClick(arguments[0], arguments[1]);`,
    recordsTab,
    count,
  );
  await clickButton(app, recordsTab);
  return result(app);
}

/** Shows the window of `portfolio` alone, the others minimised, once its page is visible. */
async function showAlone(portfolio, portfolios, x11) {
  for (const { app } of portfolios)
    if (app !== portfolio.app) await x11.tool(["windowminimize", "--sync", String(app.windowId)]);
  await x11.tool(["windowactivate", "--sync", String(portfolio.app.windowId)]);
  await waitFor("the measured window to be shown", () =>
    portfolio.app.execute(`return document.visibilityState === "visible";`),
  );
}

async function measureAll(portfolios, x11) {
  const times = new Map(
    portfolios.map(({ count }) => [
      count,
      { narrowing: [], clearing: [], tabOpen: [], clearedComplete: [], clearedHold: [] },
    ]),
  );
  for (let run = 0; run < warmUps + runs; run += 1) {
    for (const portfolio of run % 2 === 0 ? portfolios : [...portfolios].reverse()) {
      await showAlone(portfolio, portfolios, x11);
      const narrowing = await typeKey(portfolio, narrowingKey, portfolio.narrowed);
      const clearing = await typeKey(portfolio, webDriverKeys.backspace, portfolio.count);
      const cleared = await completion(portfolio.app);
      const tabOpen = await openRecordsTab(portfolio);
      if (run < warmUps) continue;
      const cases = times.get(portfolio.count);
      cases.narrowing.push(narrowing);
      cases.clearing.push(clearing);
      cases.tabOpen.push(tabOpen);
      cases.clearedComplete.push(cleared.completeMs);
      cases.clearedHold.push(cleared.longestHoldMs);
    }
  }
  return new Map(
    [...times].map(([count, cases]) => [
      count,
      Object.fromEntries(Object.entries(cases).map(([name, values]) => [name, median(values)])),
    ]),
  );
}

await benchOnDesktop("portfolio list in the desktop web view", async ({ scratch, desktop }) => {
  const x11 = new X11({ ...process.env, DISPLAY: desktop.display });
  const portfolios = [];
  try {
    for (const count of sizes) portfolios.push(await openPortfolio(scratch, desktop, x11, count));
    const loadBefore = load();
    const medians = await measureAll(portfolios, x11);
    console.error(
      `portfolio list in the desktop web view: median of ${runs} runs; load average ${loadBefore} ` +
        `before, ${load()} after`,
    );
    const [small, large] = sizes.map((count) => medians.get(count));
    const [smallNarrowed, largeNarrowed] = portfolios.map(({ narrowed }) => narrowed);
    const cases = [
      [`search, narrowing key (${smallNarrowed} and ${largeNarrowed} cards left)`, "narrowing"],
      ["search, clearing the search", "clearing"],
      ["opening the records tab from settings", "tabOpen"],
    ];
    for (const [label, key] of cases) {
      console.error(
        `${label}: ${small[key].toFixed(1)} ms with 10, ${large[key].toFixed(1)} ms with 1,000`,
      );
      const figure = `portfolio list in the desktop web view, ${label}: 1,000 records against 10`;
      console.log([figure, large[key].toFixed(2), small[key].toFixed(2), "ms", target].join("\t"));
    }
    console.error(
      `the cleared list settled after ${large.clearedComplete.toFixed(0)} ms with 1,000, the ` +
        `page's thread held at most ${large.clearedHold.toFixed(1)} ms at a time meanwhile (medians)`,
    );
    const { held } = portfolios.at(-1);
    const figure =
      "portfolio list in the desktop web view, the longest hold of the page while the list of " +
      `1,000 records is built at start (median of ${holdStarts} starts): against the time to answer`;
    if (held === null) console.log([figure, 0, answerMs, "ms", 1, "not measured"].join("\t"));
    else console.log([figure, held.toFixed(2), answerMs, "ms", 1].join("\t"));
  } finally {
    for (const { app } of portfolios) await app.end();
  }
});
