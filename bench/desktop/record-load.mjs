// The record load as the consultant waits for it: from starting the application to the toolbar's
// "N ilan kayitli" and the cards in sight painted with their pictures (the start-up probe's
// records-painted line), against a plain sqlite3 read of the same database with its JSON encoding
// (record-load plain, from its start to its end), at 100, 500 and 2,000 records of four photos of
// about 100 KB. With 500 records, the memory of the three processes once the cards are painted,
// against the bare window. The runs of each size alternate, medians are reported; a load that is
// not painted within its cap is reported as a miss, not waited for.
//
// Each size has its own profile, signed in by a first driven run on an empty database before the
// records are written; every counted run is a warm start. Environment: BENCH_LOAD_SIZES (a comma
// list, default 100,500,2000), BENCH_LOAD_RUNS (counted runs of every size, default 5, 3 and 1).
// Writes tab-separated rows for bench/run, the details on standard error.
import { loadavg } from "node:os";
import { dirname, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";

import { createProfile } from "../../tests/e2e/desktop/lib/app.mjs";
import { start } from "../../tests/e2e/desktop/lib/processes.mjs";
import { X11 } from "../../tests/e2e/desktop/lib/x11.mjs";
import { benchOnDesktop } from "./bench-desktop.mjs";
import { launch, median, TimedOut } from "./launch-timing.mjs";
import { application, recordLoad, signedInProfile } from "./record-profile.mjs";
import { processTreeMemory, summariseMemory } from "./process-memory.mjs";

const bareWindow = resolve(
  dirname(fileURLToPath(import.meta.url)),
  "../../build/bench/bare-window",
);
const sizes = (process.env.BENCH_LOAD_SIZES ?? "100,500,2000").split(",").map(Number);
const defaultRuns = new Map([
  [100, 5],
  [500, 3],
  [2000, 1],
]);
const runsOf = (count) => Number(process.env.BENCH_LOAD_RUNS ?? defaultRuns.get(count) ?? 3);
const memorySize = 500;
const loadTarget = { 500: 1.5 };
const growthTarget = 1.2;
const memoryTarget = 1.5;
// Long enough for a load far off its target to show how far; 5 minutes at 2,000 records.
const capMs = (count) => 60_000 + 120 * count;
const settleMs = 3000;
const painted = (count) =>
  new RegExp(`^vitrova-startup-probe records-painted ${count} (\\d+)$`, "m");
const bareLoaded = /^bare-window load-finished (\d+)$/m;
// The longest the page's thread was held from the first rendering to the records painted.
const longestHold = /^vitrova-startup-probe longest-hold (\d+) \d+$/m;
const holdTarget = 100;

const load = () => loadavg()[0].toFixed(1);
const warmUp = "warm-up";
// A step's label names its round and the load average when it started.
const counted = (label) => !label.startsWith(warmUp);

/** Milliseconds from starting the plain read to its end. */
async function plainRead(database) {
  const startedAt = process.hrtime.bigint();
  const reader = start(recordLoad, ["plain", database], {
    stdio: ["ignore", "ignore", "pipe"],
    name: "record-load",
  });
  const { code } = await reader.exited;
  if (code !== 0) throw new Error(`the plain read: ${reader.stderr}`);
  return Number(process.hrtime.bigint() - startedAt) / 1e6;
}

/** Milliseconds to the cards painted, or null when the cap passed; the memory once settled. */
async function applicationLoad(profile, count, withMemory) {
  const running = launch("vitrova", application, profile.env);
  try {
    const ms = await running.at(painted(count), capMs(count));
    const hold = Number(longestHold.exec(running.output)?.[1] ?? NaN);
    // Where the time went: the probe's earlier lines, in milliseconds from the start.
    const marks = {
      rendered: await running.at(/^vitrova-startup-probe first-render (\d+)$/m, 1000),
      counted: await running.at(/^vitrova-startup-probe records-counted \d+ (\d+)$/m, 1000),
    };
    if (!withMemory) return { ms, hold, marks };
    await sleep(settleMs);
    return { ms, hold, marks, memory: summariseMemory(processTreeMemory(running.pid)) };
  } catch (error) {
    if (error instanceof TimedOut) return { ms: null };
    throw error;
  } finally {
    await running.stop();
  }
}

async function bareMemory(profile) {
  const running = launch("bare-window", bareWindow, profile.env);
  try {
    await running.at(bareLoaded, 30_000);
    await sleep(settleMs);
    return summariseMemory(processTreeMemory(running.pid));
  } finally {
    await running.stop();
  }
}

async function measureSize(count, { profile, database }, bareProfile) {
  const runs = runsOf(count);
  const withMemory = count === memorySize;
  const times = { ours: [], plain: [], memory: [], bare: [], hold: [] };
  const steps = {
    async ours(label) {
      const result = await applicationLoad(profile, count, withMemory);
      if (result.ms === null) {
        console.error(`${count} records ${label}: not painted within ${capMs(count) / 1000} s`);
        return false;
      }
      console.error(
        `${count} records ${label}: App rendered after ${result.marks.rendered.toFixed(0)} ms, ` +
          `the count shown after ${result.marks.counted.toFixed(0)} ms, painted after ` +
          `${result.ms.toFixed(0)} ms; the page's thread held at most ${result.hold} ms` +
          (result.memory ? `; ${result.memory.text}` : ""),
      );
      if (counted(label)) {
        times.ours.push(result.ms);
        times.hold.push(result.hold);
        if (result.memory) times.memory.push(result.memory.pss);
      }
      return true;
    },
    async plain(label) {
      const ms = await plainRead(database);
      console.error(`${count} records ${label}: plain read ${ms.toFixed(0)} ms`);
      if (counted(label)) times.plain.push(ms);
      return true;
    },
    async bare(label) {
      const memory = await bareMemory(bareProfile);
      console.error(`bare window ${label}: ${memory.text}`);
      if (counted(label)) times.bare.push(memory.pss);
      return true;
    },
  };
  const order = withMemory ? ["ours", "plain", "bare"] : ["ours", "plain"];
  // One start of each that is not counted, where there are runs enough to spare it.
  const rounds = runs > 1 ? [{ label: warmUp }] : [];
  for (let round = 1; round <= runs; round += 1) rounds.push({ label: `run ${round}` });
  let timedOut = false;
  for (const [index, { label }] of rounds.entries()) {
    for (const step of index % 2 === 0 ? order : [...order].reverse()) {
      if (!(await steps[step](`${label} (load ${load()})`))) timedOut = true;
      if (timedOut) break;
    }
    if (timedOut) break;
  }
  // The limit is still measured when the first start of the application used up the cap.
  if (times.plain.length === 0) times.plain.push(await plainRead(database));
  return { count, runs, timedOut, withMemory, times };
}

function row(figure, ours, limit, unit, target, verdict) {
  const fields = [figure, ours.toFixed(1), limit.toFixed(1), unit, target];
  console.log((verdict ? [...fields, verdict] : fields).join("\t"));
}

const memoryFigure = (count) =>
  `memory with ${count} records painted: PSS of the UI, web and network processes`;

function report(results) {
  const ratios = new Map();
  for (const { count, runs, timedOut, withMemory, times } of results) {
    const plain = median(times.plain);
    const figure = `record load, ${count.toLocaleString("en")} records: launch to "${count} ilan kayitli" and the cards painted`;
    if (timedOut) {
      const cap = capMs(count);
      ratios.set(count, null);
      row(
        `${figure} (cap)`,
        cap,
        plain,
        "ms",
        loadTarget[count] ?? "-",
        `not painted in ${cap / 1000} s: missed`,
      );
      if (withMemory) {
        row(memoryFigure(count), 0, 0, "MiB", memoryTarget, "the load timed out: not measured");
      }
      continue;
    }
    const ours = median(times.ours);
    ratios.set(count, ours / plain);
    row(`${figure} (median of ${runs})`, ours, plain, "ms", loadTarget[count] ?? "-");
    if (count >= 500) {
      row(
        `the same: the longest the page's thread was held meanwhile (median of ${runs})`,
        median(times.hold),
        holdTarget,
        "ms",
        "1",
      );
    }
    if (times.memory.length > 0) {
      row(
        `${memoryFigure(count)} (median of ${times.memory.length})`,
        median(times.memory),
        median(times.bare),
        "MiB",
        memoryTarget,
      );
    }
  }
  if (ratios.has(100) && ratios.has(2000)) {
    const [small, large] = [ratios.get(100), ratios.get(2000)];
    const figure = "record load growth: the ratio at 2,000 records against the ratio at 100";
    if (small === null || large === null)
      row(figure, 0, 0, "x", growthTarget, "a load timed out: missed");
    else row(figure, large, small, "x", growthTarget);
  }
}

await benchOnDesktop("record load", async ({ scratch, desktop }) => {
  const x11 = new X11({ ...process.env, DISPLAY: desktop.display });
  const profiles = new Map();
  for (const count of sizes)
    profiles.set(count, await signedInProfile(scratch, desktop, x11, count));
  const bareProfile = await createProfile(scratch, desktop, "bare-window");
  await bareMemory(bareProfile);
  console.error(`record load: load average ${load()} at the start`);
  const results = [];
  for (const count of sizes)
    results.push(await measureSize(count, profiles.get(count), bareProfile));
  console.error(`record load: load average ${load()} at the end`);
  report(results);
});
