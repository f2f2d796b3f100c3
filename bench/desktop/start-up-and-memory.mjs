// Start-up and memory of the application against a bare WebKitGTK window, on a desktop of their own
// (Xvfb, openbox, a session bus) with HOME and XDG folders in a scratch folder.
//
// Start-up: from starting the process to the line it writes when it is up, read on the monotonic
// clock both share: for the application, the first rendering of App (its start-up probe); for the
// bare window, the end of its empty page's load. Memory: the PSS summed over the process and what it
// started (the web and network processes) a few seconds after that line.
//
// Each program keeps one profile for all its runs, so every counted run is a warm start as a user
// sees it; the first run of each (which creates the profile) is not counted. The runs alternate.
// Writes one tab-separated row per figure for bench/run (figure, ours, limit, unit, target), the
// details on standard error; exits non-zero only when it could not measure.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";

import { createProfile } from "../../tests/e2e/desktop/lib/app.mjs";
import { startDesktop } from "../../tests/e2e/desktop/lib/display.mjs";
import { killAll, start, stop } from "../../tests/e2e/desktop/lib/processes.mjs";
import { processTreeMemory } from "./process-memory.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const build = join(root, "build/bench");
const runs = Number(process.argv[2] ?? 7);
const upTimeoutMs = 30000;
// Time for the front end's start-up work (database, first load) and the web process to settle.
const settleMs = 3000;

const programs = [
  {
    name: "bare-window",
    path: join(build, "bare-window"),
    ready: /^bare-window load-finished (\d+)$/m,
  },
  {
    name: "vitrova",
    path: join(build, "shell/vitrova"),
    ready: /^vitrova-startup-probe first-render (\d+)$/m,
  },
];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

/** Resolves with the monotonic time (ns) of the program's ready line. */
function readyTime(program, entry) {
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(
      () => reject(new Error(`${program.name} was not up after ${upTimeoutMs} ms`)),
      upTimeoutMs,
    );
    entry.child.stdout.on("data", (chunk) => {
      text += chunk;
      const line = program.ready.exec(text);
      if (line) {
        clearTimeout(timer);
        resolve(BigInt(line[1]) * 1000n);
      }
    });
    entry.exited.then(({ code, signal }) => {
      clearTimeout(timer);
      reject(
        new Error(`${program.name} ended (${code ?? signal}) before it was up: ${entry.stderr}`),
      );
    });
  });
}

async function measureOnce(program, profile) {
  // process.hrtime reads CLOCK_MONOTONIC, as g_get_monotonic_time does in the program.
  const startedAt = process.hrtime.bigint();
  const entry = start(program.path, [], {
    stdio: ["ignore", "pipe", "pipe"],
    env: profile.env,
    name: program.name,
  });
  try {
    const upAt = await readyTime(program, entry);
    await sleep(settleMs);
    if (entry.ended) throw new Error(`${program.name} ended while it settled: ${entry.stderr}`);
    return {
      startupMs: Number(upAt - startedAt) / 1e6,
      processes: processTreeMemory(entry.child.pid),
    };
  } finally {
    await stop(entry);
  }
}

function describe(program, label, result) {
  const mib = (kib) => (kib / 1024).toFixed(1);
  const sum = (key) => result.processes.reduce((total, entry) => total + entry[key], 0);
  const parts = result.processes.map((entry) => `${entry.name} ${mib(entry.pssKiB)}`);
  console.error(
    `${program.name} ${label}: up after ${result.startupMs.toFixed(1)} ms; ` +
      `PSS ${mib(sum("pssKiB"))} MiB (${parts.join(", ")}); anonymous ${mib(sum("anonKiB"))} MiB`,
  );
  return { pss: sum("pssKiB") / 1024, anonymous: sum("anonKiB") / 1024 };
}

async function main() {
  const scratch =
    process.env.VITROVA_E2E_SCRATCH || (await mkdtemp(join(tmpdir(), "vitrova-bench-")));
  const desktop = await startDesktop(join(scratch, "desktop"));
  try {
    const figures = new Map();
    for (const program of programs) {
      const profile = await createProfile(scratch, desktop, program.name);
      describe(program, "first run (not counted)", await measureOnce(program, profile));
      figures.set(program.name, { profile, startup: [], memory: [], anonymous: [] });
    }
    for (let round = 0; round < runs; round += 1) {
      const order = round % 2 === 0 ? programs : [...programs].reverse();
      for (const program of order) {
        const figure = figures.get(program.name);
        const result = await measureOnce(program, figure.profile);
        figure.startup.push(result.startupMs);
        const memory = describe(program, `run ${round + 1}`, result);
        figure.memory.push(memory.pss);
        figure.anonymous.push(memory.anonymous);
      }
    }
    const ours = figures.get("vitrova");
    const bare = figures.get("bare-window");
    // The two runs of a round are next to each other in time, so they meet much the same load from
    // the rest of the machine: the median of their ratios is the steadier of the two estimates.
    const pairedRatio = (key) =>
      median(ours[key].map((value, round) => value / bare[key][round])).toFixed(2);
    console.error(
      `paired ratios (median over the rounds): start-up ${pairedRatio("startup")}x, ` +
        `memory ${pairedRatio("memory")}x, anonymous memory ${pairedRatio("anonymous")}x`,
    );
    console.log(
      [
        `start-up to the first rendering of App (median of ${runs})`,
        median(ours.startup).toFixed(1),
        median(bare.startup).toFixed(1),
        "ms",
        "1.3",
      ].join("\t"),
    );
    console.log(
      [
        `memory: PSS of the UI, web and network processes (median of ${runs})`,
        median(ours.memory).toFixed(1),
        median(bare.memory).toFixed(1),
        "MiB",
        "-",
      ].join("\t"),
    );
  } finally {
    await desktop.stop();
    if (!process.env.VITROVA_E2E_SCRATCH) await rm(scratch, { recursive: true, force: true });
  }
}

try {
  await main();
} catch (error) {
  console.error(`start-up and memory: could not measure: ${error.message ?? error}`);
  killAll();
  process.exitCode = 1;
}
