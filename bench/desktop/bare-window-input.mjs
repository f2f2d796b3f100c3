// Keys answered by a bare WebKitGTK window, the engine alone: the bare window's page with one focused
// text field (bench/bare-window, BARE_WINDOW_PAGE=field), keys typed into it as X input events
// (xdotool, through the XTEST extension) one a quarter of a second after the previous one was
// answered, each timed as bench/desktop/load-responsiveness.mjs times the application's: from the
// moment xdotool is started until the first frame painted with the character in the field. The
// longest and the median beside the 100 ms within which the application is to answer, without a
// target of their own: what the engine and the X path take on this machine, nothing loading.
//
// Environment: BENCH_BARE_INPUT_STARTS (default 3) and BENCH_BARE_INPUT_KEYS (keys a start,
// default 20), as many inputs as the application's 500-record figure has.
import { loadavg } from "node:os";
import { dirname, join, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { fileURLToPath } from "node:url";

import { createProfile } from "../../tests/e2e/desktop/lib/app.mjs";
import { waitFor } from "../../tests/e2e/desktop/lib/processes.mjs";
import { X11 } from "../../tests/e2e/desktop/lib/x11.mjs";
import { benchOnDesktop } from "./bench-desktop.mjs";
import { launch, median } from "./launch-timing.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const bareWindow = join(root, "build/bench/bare-window");
const starts = Number(process.env.BENCH_BARE_INPUT_STARTS ?? 3);
const keys = Number(process.env.BENCH_BARE_INPUT_KEYS ?? 20);
const answerMs = 100;
const pauseMs = 250;
const lostMs = 5000;
const upTimeoutMs = 30000;
const answered = /^bare-window answered (\d+) (\d+) (\d+) \d+$/gm;

const load = () => loadavg()[0].toFixed(1);

/** The answers the window has written so far, in order: event, frame and painted times. */
function answersOf(output) {
  return [...output.matchAll(answered)].map(([, event, frame, painted]) => ({
    event: Number(event),
    frame: Number(frame),
    painted: Number(painted),
  }));
}

async function oneStart(profile, x11, label) {
  const running = launch("bare-window", bareWindow, { ...profile.env, BARE_WINDOW_PAGE: "field" });
  try {
    await running.at(/^bare-window first-shown (\d+)$/m, upTimeoutMs);
    const [windowId] = await waitFor("the bare window", async () => {
      const found = await x11.visibleWindows(running.pid);
      return found.length > 0 ? found : null;
    });
    await x11.tool(["windowactivate", "--sync", String(windowId)]);
    const totals = [];
    const beforeEvent = [];
    const afterEvent = [];
    const rendering = [];
    let lost = 0;
    for (let key = 0; key < keys; key += 1) {
      const before = answersOf(running.output).length;
      const sentAt = Date.now();
      const typed = await x11.tool(["key", key % 2 === 0 ? "a" : "b"]);
      if (typed.code !== 0) throw new Error(`xdotool key failed: ${typed.stderr}`);
      // This key's answer, not a late one of a key counted as lost.
      const answerOf = () =>
        answersOf(running.output)
          .slice(before)
          .find(({ event }) => event >= sentAt);
      let answer;
      try {
        answer = await waitFor("the key's frame", answerOf, { timeoutMs: lostMs, intervalMs: 2 });
      } catch {
        lost += 1;
        continue;
      }
      totals.push(answer.painted - sentAt);
      beforeEvent.push(answer.event - sentAt);
      afterEvent.push(answer.painted - answer.event);
      rendering.push(answer.painted - answer.frame);
      await sleep(pauseMs);
    }
    console.error(
      `bare window ${label}: ${totals.length} keys answered, longest ${Math.max(...totals)} ms, ` +
        `median ${median(totals).toFixed(0)} ms; before the page had the event at most ` +
        `${Math.max(...beforeEvent)} ms (median ${median(beforeEvent).toFixed(0)}), from the ` +
        `event to the frame at most ${Math.max(...afterEvent)} ms (median ` +
        `${median(afterEvent).toFixed(0)}), of which the frame's own style, layout and paint at ` +
        `most ${Math.max(...rendering)} ms (median ${median(rendering).toFixed(0)}); ${lost} lost`,
    );
    return { totals, lost };
  } finally {
    await running.stop();
  }
}

await benchOnDesktop("keys answered by a bare window", async ({ scratch, desktop }) => {
  const x11 = new X11({ ...process.env, DISPLAY: desktop.display });
  const profile = await createProfile(scratch, desktop, "bare-window-input");
  const totals = [];
  let lost = 0;
  for (let start = 1; start <= starts; start += 1) {
    const result = await oneStart(profile, x11, `start ${start} (load ${load()})`);
    totals.push(...result.totals);
    lost += result.lost;
  }
  if (totals.length === 0) throw new Error("the bare window answered no key");
  const what = `X input keys, ${starts} starts, ${totals.length} keys${lost ? `, ${lost} lost` : ""}`;
  console.log(
    [
      `key answered by a bare WebKitGTK window, nothing loading, the longest (${what})`,
      Math.max(...totals).toFixed(1),
      answerMs,
      "ms",
      "-",
    ].join("\t"),
  );
  console.log(
    [
      `key answered by a bare WebKitGTK window, nothing loading, the median (${what})`,
      median(totals).toFixed(1),
      answerMs,
      "ms",
      "-",
    ].join("\t"),
  );
});
