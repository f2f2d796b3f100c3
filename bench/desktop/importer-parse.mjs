// The listing importer's parse in the application's own web view (WebKitGTK), the engine the user
// has: the cases of bench/importer/cases.mjs, each hostile text against an ordinary one of the same
// size, and the longest hold of the page's script thread by any 5 MB text against half a second.
// The importer's modules and the page makers are built into one script by Vite (as the application's
// own build makes them) and run in the driven window's page; the texts are made in the page. The
// longest hold is the most a 5 ms timer came late while one parseListingSource call ran (photo
// fetches answered at once). Medians of alternating runs, with the load average; never judged.
//
// Environment: IMPORTER_FRONTEND, another checkout's front end to measure (default frontend/);
// IMPORTER_APP, the executable to drive (default the bench build); BENCH_RUNS, measured runs of each
// page after one warm-up (default 5); BENCH_ONLY, a piece of the figures to measure (default all).
import { execFileSync } from "node:child_process";
import { loadavg } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { createProfile, startDriven } from "../../tests/e2e/desktop/lib/app.mjs";
import { frontEndScript, reexport } from "../../tests/e2e/desktop/lib/front-end-script.mjs";
import { waitFor } from "../../tests/e2e/desktop/lib/processes.mjs";
import { X11 } from "../../tests/e2e/desktop/lib/x11.mjs";
import {
  alternateRuns,
  chosenCases,
  largest,
  limitMs,
  median,
  target,
} from "../importer/cases.mjs";
import { benchOnDesktop } from "./bench-desktop.mjs";
import { application } from "./record-profile.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const frontend = process.env.IMPORTER_FRONTEND ?? join(here, "../../frontend");
const binary = process.env.IMPORTER_APP ?? application;
const runs = Number(process.env.BENCH_RUNS ?? 5);
// A parse that has not ended by then is reported as such and the bench goes on.
const parseCapMs = 120_000;
const load = () => loadavg()[0].toFixed(1);

/** The importer's parse and link discovery and the page makers as one script that sets a global. */
function importerScript() {
  const source = (path) => join(frontend, "src/importer", path);
  return frontEndScript(frontend, "importerBench", [
    reexport(["parseListingSource"], source("parse-listing-source.ts")),
    reexport(["discoverListingLinks"], source("listing-links.ts")),
    reexport(["pageText"], join(here, "../importer/pages.mjs")),
  ]);
}

/** The WebKitGTK the application is built against, as its package says, or null. */
function webKitVersion() {
  try {
    return `WebKitGTK ${execFileSync("pkg-config", ["--modversion", "webkit2gtk-4.1"], { encoding: "utf8" }).trim()}`;
  } catch {
    return null;
  }
}

/** Page side, self-contained: installs `window.__importerRuns` over `window.importerBench`. */
function installRunner() {
  const { parseListingSource, discoverListingLinks, pageText } = window.importerBench;
  const address = "https://www.doruvan-emlak.example/ilan/1";
  const commands = {
    fetchListingHtml: () => Promise.reject("no fetches here"),
    fetchImageDataUrl: () => Promise.resolve("data:image/jpeg;base64,/9j/2Q=="),
  };
  const readers = {
    parse: async (text) => (await parseListingSource(text, address, commands)).listingNo,
    discover: async (text) => `${discoverListingLinks(text, address).length} links`,
  };
  const texts = {};
  let finished = null;
  window.__importerRuns = {
    make(key, name, size) {
      texts[key] = pageText(name, size);
      return texts[key].length;
    },
    forget() {
      for (const key of Object.keys(texts)) delete texts[key];
    },
    /** Starts one read of the text; `finished()` gives its time, outcome and longest hold after. */
    start(key, read) {
      finished = null;
      const every = 5;
      let running = true;
      let longest = 0;
      let due = performance.now() + every;
      setTimeout(function tick() {
        const now = performance.now();
        longest = Math.max(longest, now - due);
        due = now + every;
        if (running) setTimeout(tick, every);
      }, every);
      // A timer's own turn first, so that the probe is running when the read starts.
      setTimeout(async () => {
        const started = performance.now();
        let outcome;
        try {
          outcome = await readers[read](texts[key]);
        } catch (error) {
          outcome = `failed: ${error instanceof Error ? error.message : String(error)}`;
        }
        const ms = performance.now() - started;
        // The probe's next turn tells how late it came in the read's last task.
        setTimeout(() => {
          running = false;
          finished = { ms, outcome, longest: Math.max(0, longest) };
        }, every * 2);
      }, every);
    },
    finished: () => finished,
  };
}

async function readOnce(app, key, read) {
  await app.execute(`window.__importerRuns.start(arguments[0], arguments[1]);`, key, read);
  return waitFor(
    `the parse of the ${key} text`,
    () => app.execute(`return window.__importerRuns.finished();`),
    { timeoutMs: parseCapMs, intervalMs: 100 },
  );
}

async function measureCase(app, { read, ordinary, hostile, size }) {
  await app.execute(
    `window.__importerRuns.make("ordinary", arguments[0], arguments[2]);
     window.__importerRuns.make("hostile", arguments[1], arguments[2]);`,
    ordinary,
    hostile,
    size,
  );
  const { times, outcome } = await alternateRuns(
    runs,
    () => readOnce(app, "ordinary", read),
    () => readOnce(app, "hostile", read),
  );
  await app.execute(`window.__importerRuns.forget();`);
  const medians = Object.fromEntries(
    Object.entries(times).map(([name, values]) => [name, median(values)]),
  );
  return { ...medians, worstHold: Math.max(...times.ordinaryHold, ...times.hostileHold), outcome };
}

await benchOnDesktop("importer in the desktop web view", async ({ scratch, desktop }) => {
  const script = await importerScript();
  const x11 = new X11({ ...process.env, DISPLAY: desktop.display });
  const profile = await createProfile(scratch, desktop, "importer");
  const app = await startDriven({ binary, profile, x11 });
  try {
    await app.execute(`${script}; (${installRunner})();`);
    const engine = webKitVersion() ?? (await app.execute(`return navigator.userAgent;`));
    const loadBefore = load();
    const rows = [];
    for (const entry of chosenCases()) {
      const measured = await measureCase(app, entry);
      rows.push({ ...entry, ...measured, load: load() });
      const row = rows.at(-1);
      console.error(
        `  ${row.label}: ${row.hostile.toFixed(1)} ms, ${row.against} ${row.ordinary.toFixed(1)} ms ` +
          `(${(row.hostile / row.ordinary).toFixed(2)}x); longest hold ${row.hostileHold.toFixed(0)} ms, ` +
          `${row.against} ${row.ordinaryHold.toFixed(0)} ms ` +
          `(${(row.hostileHold / row.ordinaryHold).toFixed(2)}x), the most in any run ` +
          `${row.worstHold.toFixed(0)} ms; result: ${row.outcome}; load average ${row.load}`,
      );
    }
    console.error(
      `importer in the desktop web view (${engine}): median of ${runs} runs of parseListingSource ` +
        `(discoverListingLinks for the sitemaps); load average ${loadBefore} before, ${load()} after`,
    );
    // For bench/run: figure, ours (the hostile text), its limit (the ordinary one), unit, target ratio.
    for (const row of rows) {
      const figure = `importer in the desktop web view, ${row.label}: against ${row.against}`;
      console.log(
        [figure, row.hostile.toFixed(2), row.ordinary.toFixed(2), "ms", target].join("\t"),
      );
      const hold = `importer in the desktop web view, longest hold, ${row.label}: against ${row.against}`;
      const holds = [row.hostileHold.toFixed(2), row.ordinaryHold.toFixed(2)];
      console.log([hold, ...holds, "ms", target].join("\t"));
    }
    const sized = rows.filter((row) => row.size === largest);
    if (sized.length > 0) {
      const longest = Math.max(...sized.map((row) => Math.max(row.hostileHold, row.ordinaryHold)));
      const figure = `importer in the desktop web view, longest hold by a 5 MB text: against ${limitMs} ms`;
      console.log([figure, longest.toFixed(2), limitMs, "ms", 1].join("\t"));
    }
  } finally {
    await app.end();
  }
});
