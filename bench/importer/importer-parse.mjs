// The listing importer's parse of pages that are hostile to its text scans, against an ordinary listing
// page of the same size, in Debian's Chromium: the time one parseListingSource call takes (photo
// fetches answered at once), and the longest task of the page's script thread meanwhile, each against
// the same for the ordinary page (tasks under 50 ms are not reported by the browser and count as 50),
// and the longest task of any 5 MB text against the limit of half a second. Prints medians and
// ratios with the load average; times are reported, never judged.
//
// Environment: IMPORTER_FRONTEND, another checkout's front end to measure (default frontend/);
// BENCH_RUNS, measured runs of each page after one warm-up (default 5); BENCH_ONLY, a piece of the
// figures to measure (default all); CHROMIUM_PATH.
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { launchChromium, startSourceServer } from "../../tests/e2e/browser/harness.mjs";
import { alternateRuns, chosenCases, largest, limitMs, median, target } from "./cases.mjs";
import { pageText } from "./pages.mjs";

const root = join(dirname(fileURLToPath(import.meta.url)), "../..");
const frontend = process.env.IMPORTER_FRONTEND ?? join(root, "frontend");
const runs = Number(process.env.BENCH_RUNS ?? 5);

const { server, base } = await startSourceServer(frontend);
const browser = await launchChromium(["--js-flags=--expose-gc"]);

try {
  const page = await browser.newPage();
  await page.route(`${base}bench.html`, (route) =>
    route.fulfill({ contentType: "text/html", body: "<!doctype html><title>bench</title>" }),
  );
  await page.goto(`${base}bench.html`);
  await page.evaluate(async () => {
    const { parseListingSource } = await import("/src/importer/parse-listing-source.ts");
    const { discoverListingLinks } = await import("/src/importer/listing-links.ts");
    const address = "https://www.doruvan-emlak.example/ilan/1";
    const readers = {
      parse: async (text) => (await parseListingSource(text, address, commands)).listingNo,
      discover: async (text) => `${discoverListingLinks(text, address).length} links`,
    };
    const commands = {
      fetchListingHtml: () => Promise.reject("no fetches here"),
      fetchImageDataUrl: () => Promise.resolve("data:image/jpeg;base64,/9j/2Q=="),
    };
    window.__pages = {};
    // The longest stretch the parse holds the thread: the longest task while it runs (tasks under
    // 50 ms are not reported, and count as 50).
    window.__parse = async (name, read) => {
      const text = window.__pages[name];
      globalThis.gc?.();
      const tasks = [];
      const observer = new PerformanceObserver((list) => tasks.push(...list.getEntries()));
      observer.observe({ type: "longtask" });
      await new Promise((resolve) => setTimeout(resolve, 0));
      const start = performance.now();
      let outcome;
      try {
        outcome = await readers[read](text);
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
  const parse = (name, read) =>
    page.evaluate(([key, reader]) => window.__parse(key, reader), [name, read]);

  const loadBefore = loadavg()[0];
  const rows = [];
  for (const {
    label,
    read,
    ordinary: ordinaryText,
    hostile: hostileText,
    size,
    against,
  } of chosenCases()) {
    // The texts of one case at a time: a few of 5 MB in the page are enough.
    const ordinaryName = "ordinary";
    const hostileName = "hostile";
    await put(ordinaryName, pageText(ordinaryText, size));
    await put(hostileName, pageText(hostileText, size));
    const { times, outcome } = await alternateRuns(
      runs,
      () => parse(ordinaryName, read),
      () => parse(hostileName, read),
    );
    await page.evaluate(
      (names) => names.forEach((name) => delete window.__pages[name]),
      [ordinaryName, hostileName],
    );
    rows.push({
      label,
      against,
      size,
      ordinary: median(times.ordinary),
      hostile: median(times.hostile),
      ordinaryHold: median(times.ordinaryHold),
      hostileHold: median(times.hostileHold),
      outcome,
      load: loadavg()[0],
    });
  }
  const loadAfter = loadavg()[0];

  console.error(
    `importer in Chromium ${browser.version()}: median of ${runs} runs of parseListingSource ` +
      `(discoverListingLinks for the sitemaps); ` +
      `load average ${loadBefore.toFixed(1)} before, ${loadAfter.toFixed(1)} after`,
  );
  for (const row of rows) {
    console.error(
      `  ${row.label}: ${row.hostile.toFixed(1)} ms, ${row.against} ${row.ordinary.toFixed(1)} ms ` +
        `(${(row.hostile / row.ordinary).toFixed(2)}x); longest task ${row.hostileHold.toFixed(0)} ms, ` +
        `${row.against} ${row.ordinaryHold.toFixed(0)} ms ` +
        `(${(row.hostileHold / row.ordinaryHold).toFixed(2)}x); result: ${row.outcome}; ` +
        `load average ${row.load.toFixed(1)}`,
    );
  }
  // For bench/run: figure, ours (the hostile page), its limit (the ordinary page), unit, target ratio.
  for (const row of rows) {
    const figure = `importer, ${row.label}: against ${row.against}`;
    console.log([figure, row.hostile.toFixed(2), row.ordinary.toFixed(2), "ms", target].join("\t"));
    const hold = `importer, longest task, ${row.label}: against ${row.against}`;
    const holds = [row.hostileHold.toFixed(2), row.ordinaryHold.toFixed(2)];
    console.log([hold, ...holds, "ms", target].join("\t"));
  }
  const sized = rows.filter((row) => row.size === largest);
  if (sized.length > 0) {
    const longest = Math.max(...sized.map((row) => Math.max(row.hostileHold, row.ordinaryHold)));
    const figure = `importer, longest hold of the script thread by a 5 MB text: against ${limitMs} ms`;
    console.log([figure, longest.toFixed(2), limitMs, "ms", 1].join("\t"));
  }
} finally {
  await browser.close();
  await server.close();
}
