// Start-up and memory of the application against a bare WebKitGTK window, on a desktop of their own
// (Xvfb, openbox, a session bus) with HOME and XDG folders in a scratch folder.
//
// Start-up: from starting the process to the first frame the user sees, as each program writes it
// (see launch-timing.mjs): for the application, the frame that shows App's first rendering (its
// start-up probe); for the bare window, the first frame of its empty page; each once the engine
// starts the frame after it, which it does only when that first one is composited. Beside it, on
// standard error, the moment React committed App's first rendering or the bare page's load ended,
// and the moment the first frame was painted. Memory: the PSS summed over the process and what it
// started (the web and network processes) a few seconds after that line.
//
// Each program keeps one profile for all its runs, so every counted run is a warm start as a user
// sees it; the first run of each (which creates the profile) is not counted. The runs alternate.
// Writes one tab-separated row per figure for bench/run (figure, ours, limit, unit, target), the
// details on standard error; exits non-zero only when it could not measure.
import { dirname, join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";

import { createProfile } from "../../tests/e2e/desktop/lib/app.mjs";
import { benchOnDesktop } from "./bench-desktop.mjs";
import { launch, median } from "./launch-timing.mjs";
import { processTreeMemory, summariseMemory } from "./process-memory.mjs";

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
    committed: /^bare-window load-finished (\d+)$/m,
    painted: /^bare-window first-painted (\d+)$/m,
    ready: /^bare-window first-shown (\d+)$/m,
  },
  {
    name: "vitrova",
    path: join(build, "shell/vitrova"),
    committed: /^vitrova-startup-probe first-render (\d+)$/m,
    painted: /^vitrova-startup-probe first-painted (\d+)$/m,
    ready: /^vitrova-startup-probe first-shown (\d+)$/m,
  },
];

async function measureOnce(program, profile) {
  const running = launch(program.name, program.path, profile.env);
  try {
    const startupMs = await running.at(program.ready, upTimeoutMs);
    const committedMs = await running.at(program.committed, upTimeoutMs);
    const paintedMs = await running.at(program.painted, upTimeoutMs);
    await sleep(settleMs);
    if (running.ended)
      throw new Error(`${program.name} ended while it settled: ${running.entry.stderr}`);
    return { startupMs, committedMs, paintedMs, processes: processTreeMemory(running.pid) };
  } finally {
    await running.stop();
  }
}

function describe(program, label, result) {
  const memory = summariseMemory(result.processes);
  console.error(
    `${program.name} ${label}: shown after ${result.startupMs.toFixed(1)} ms ` +
      `(${program.name === "vitrova" ? "App committed" : "page loaded"} after ` +
      `${result.committedMs.toFixed(1)} ms, its first frame painted after ` +
      `${result.paintedMs.toFixed(1)} ms); ${memory.text}`,
  );
  return memory;
}

await benchOnDesktop("start-up and memory", async ({ scratch, desktop }) => {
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
      `start-up to the first frame showing App (median of ${runs})`,
      median(ours.startup).toFixed(1),
      median(bare.startup).toFixed(1),
      "ms",
      "1.3",
    ].join("\t"),
  );
  console.log(
    [
      `memory at start, no records: PSS of the UI, web and network processes (median of ${runs})`,
      median(ours.memory).toFixed(1),
      median(bare.memory).toFixed(1),
      "MiB",
      "-",
    ].join("\t"),
  );
});
