// The listing importer's parse of pages that are hostile to its text scans, against an ordinary listing
// page of the same size, in Debian's Chromium: the time one parseListingSource call takes (photo
// fetches answered at once), and the longest task of the page's script thread meanwhile. Prints
// medians and ratios; times are reported, never judged.
//
// Environment: IMPORTER_FRONTEND, another checkout's front end to measure (default frontend/);
// BENCH_RUNS, measured runs of each page after one warm-up (default 5); CHROMIUM_PATH.
import { createRequire } from "node:module";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { launchChromium } from "../../tests/e2e/browser/harness.mjs";
import { hostilePages, ordinaryPage } from "./pages.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
const frontend = process.env.IMPORTER_FRONTEND ?? join(root, "frontend");
const runs = Number(process.env.BENCH_RUNS ?? 5);
const { createServer } = createRequire(join(frontend, "package.json"))("vite");
// A parse of a page up to this size should hold the script thread no longer than the limit at a time.
const largest = 5_000_000;
const limitMs = 500;
// Hostile pages against an ordinary one of the same size: a linear scan keeps them within a few times.
const target = 3;

const cases = [
  ['50,000 unclosed "<div" after the document (200 KB)', "unclosedTags", 200_000],
  ["a table of 2,400 rows of figures, no price label (110 KB)", "figureTable", 108_000],
  ['unclosed "<div" after the document (5 MB)', "unclosedTags", largest],
  ["a table of figures, no price label (5 MB)", "figureTable", largest],
  ['unclosed "<script" openings (5 MB)', "unclosedScripts", largest],
  ["a title of digits only (5 MB)", "digitTitle", largest],
  ["a label followed only by line feeds (5 MB)", "lineFeedsAfterLabel", largest],
  ["textarea end tags with references after the last tag (5 MB)", "textareaEnds", largest],
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const server = await createServer({
  root: frontend,
  configFile: false,
  appType: "custom",
  logLevel: "silent",
  server: { host: "127.0.0.1", port: 0, hmr: false },
});
await server.listen();
const { port } = server.httpServer.address();
const base = `http://127.0.0.1:${port}/`;
const browser = await launchChromium(["--js-flags=--expose-gc"]);

try {
  const page = await browser.newPage();
  await page.route(`${base}bench.html`, (route) =>
    route.fulfill({ contentType: "text/html", body: "<!doctype html><title>bench</title>" }),
  );
  await page.goto(`${base}bench.html`);
  await page.evaluate(async () => {
    const { parseListingSource } = await import("/src/importer/parse-listing-source.ts");
    const commands = {
      fetchListingHtml: () => Promise.reject("no fetches here"),
      fetchImageDataUrl: () => Promise.resolve("data:image/jpeg;base64,/9j/2Q=="),
    };
    window.__pages = {};
    // The longest stretch the parse holds the thread: the longest task while it runs (tasks under
    // 50 ms are not reported, and count as 50).
    window.__parse = async (name) => {
      const text = window.__pages[name];
      globalThis.gc?.();
      const tasks = [];
      const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries()));
      observer.observe({ type: "longtask" });
      await new Promise((resolve) => setTimeout(resolve, 0));
      const start = performance.now();
      let outcome;
      try {
        const listing = await parseListingSource(
          text,
          "https://www.doruvan-emlak.example/ilan/1",
          commands,
        );
        outcome = listing.listingNo;
      } catch (error) {
        outcome = `failed: ${error instanceof Error ? error.message : String(error)}`;
      }
      const end = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 50));
      observer.disconnect();
      const during = tasks.filter(
        (task) => task.startTime < end && task.startTime + task.duration > start,
      );
      return {
        ms: end - start,
        outcome,
        longest: Math.max(50, ...during.map((task) => task.duration)),
      };
    };
  });
  const put = (name, text) =>
    page.evaluate(([key, value]) => (window.__pages[key] = value), [name, text]);
  const parse = (name) => page.evaluate((key) => window.__parse(key), name);

  const loadBefore = loadavg()[0];
  const rows = [];
  for (const [label, kind, size] of cases) {
    const ordinaryName = `ordinary-${size}`;
    const hostileName = `${kind}-${size}`;
    await put(ordinaryName, ordinaryPage(size));
    await put(hostileName, hostilePages[kind](size));
    const times = { ordinary: [], hostile: [], longest: [] };
    let outcome = "";
    // The two pages take turns, so that a change in the machine's load reaches both alike.
    for (let run = 0; run <= runs; run += 1) {
      const ordinary = await parse(ordinaryName);
      const hostile = await parse(hostileName);
      outcome = hostile.outcome;
      if (run === 0) continue;
      times.ordinary.push(ordinary.ms);
      times.hostile.push(hostile.ms);
      times.longest.push(Math.max(ordinary.longest, hostile.longest));
    }
    await page.evaluate(
      (names) => names.forEach((name) => delete window.__pages[name]),
      [ordinaryName, hostileName],
    );
    rows.push({
      label,
      size,
      ordinary: median(times.ordinary),
      hostile: median(times.hostile),
      longest: median(times.longest),
      outcome,
    });
  }
  const loadAfter = loadavg()[0];

  console.error(
    `importer parse in Chromium ${browser.version()}: median of ${runs} runs of parseListingSource; ` +
      `load average ${loadBefore.toFixed(1)} before, ${loadAfter.toFixed(1)} after`,
  );
  for (const row of rows) {
    console.error(
      `  ${row.label}: ${row.hostile.toFixed(1)} ms, ordinary page ${row.ordinary.toFixed(1)} ms ` +
        `(${(row.hostile / row.ordinary).toFixed(2)}x), longest task ${row.longest.toFixed(1)} ms; ` +
        `result: ${row.outcome}`,
    );
  }
  // For bench/run: figure, ours (the hostile page), its limit (the ordinary page), unit, target ratio.
  for (const row of rows) {
    const figure = `importer parse, ${row.label}: against an ordinary page`;
    console.log([figure, row.hostile.toFixed(2), row.ordinary.toFixed(2), "ms", target].join("\t"));
  }
  const longest = Math.max(...rows.filter((row) => row.size === largest).map((row) => row.longest));
  const figure = `importer parse, longest hold of the script thread by a 5 MB page: against ${limitMs} ms`;
  console.log([figure, longest.toFixed(2), limitMs, "ms", 1].join("\t"));
} finally {
  await browser.close();
  await server.close();
}
