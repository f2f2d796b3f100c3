// How the window answers while the records load at start, in the real executable through
// WebDriver: from the first rendering of App until the list has settled (the cards near the window are
// there; the others come as the list is scrolled towards them) and a few seconds after,
// characters are typed into the record form's title field and the tab buttons are clicked in turn
// (the settings tab, then the records tab), one input a quarter of a second after the previous one
// was answered. Each input is timed from the moment the driver is sent it until the first frame
// painted after the change is in the page (the character in the field, the other tab shown): the
// longest and the median against the 100 ms within which the window is to answer. Beside it, the
// longest a 10 ms timer came late over the same span (the heartbeat), and on standard error how
// much of each answer was spent before the page had the event.
//
// The inputs reach the window the way a user's do, as X input events (xdotool, through the XTEST
// extension): a key typed into the focused field, a click at the tab button's place on the screen.
// Each is timed from the moment xdotool is started, so the figure includes that program's own start.
// With BENCH_RESPONSE_INPUT=webdriver they are WebDriver's element commands instead, which before
// each click ask the page where the element is and scroll it into view, steps a user never waits
// for.
//
// Environment: BENCH_RESPONSE_SIZES (a comma list, default 500,2000), BENCH_RESPONSE_RUNS (starts
// of every size, default 3), BENCH_RESPONSE_INPUT (x11, the default, or webdriver).
import { loadavg } from "node:os";
import { setTimeout as sleep } from "node:timers/promises";

import { startDriven } from "../../tests/e2e/desktop/lib/app.mjs";
import { field } from "../../tests/e2e/desktop/lib/ui.mjs";
import { X11 } from "../../tests/e2e/desktop/lib/x11.mjs";
import { benchOnDesktop } from "./bench-desktop.mjs";
import { median } from "./launch-timing.mjs";
import { application, signedInProfile } from "./record-profile.mjs";

const sizes = (process.env.BENCH_RESPONSE_SIZES ?? "500,2000").split(",").map(Number);
const inputWay = process.env.BENCH_RESPONSE_INPUT ?? "x11";
// Three starts of every size: the longest input of one start alone moved by tens of milliseconds.
const startsOfEach = Number(process.env.BENCH_RESPONSE_RUNS ?? 3);
const answerMs = 100;
const titleCaption = "Baslik";
const recordsTab = "Kayit ve Liste";
const settingsTab = "Firma Ayarlari";
const pauseMs = 250;
// Inputs go on this long once the list has settled: the engine's work after the last card.
const afterMs = 4000;
// An input not answered within this is counted as lost and the next one is sent.
const lostMs = 5000;
const capMs = (count) => 60_000 + 120 * count;

const load = () => loadavg()[0].toFixed(1);

/**
 * Page side, self-contained: installs `window.__loadResponse`. `expect(kind)` names the next input;
 * the page notes when its event is dispatched and when the first frame with its change is painted
 * (a message posted from that frame's callback is handled once its style, layout and paint are done).
 */
function installProbe(titleCaption, recordsTab, settingsTab) {
  const answers = [];
  let next = null;
  let heartbeat = { longestMs: 0, running: true };
  const titleField = () =>
    [...document.querySelectorAll("label")]
      .find((label) => label.querySelector("span")?.textContent?.trim() === titleCaption)
      ?.querySelector("input") ?? null;
  const recordsShown = () =>
    !!document.querySelector(".workspace-grid:not([hidden])") &&
    !document.querySelector(".settings-grid");
  const settingsShown = () =>
    !!document.querySelector(".settings-grid") &&
    !!document.querySelector(".workspace-grid[hidden]");
  // While the settings show, the records tab builds no cards; it has not settled then.
  const settled = () =>
    !!document.querySelector(".workspace-grid:not([hidden]) .listing-grid > .listing-card") &&
    !document.querySelector('.listing-grid[aria-busy="true"]');

  // Where the load stood when the page had the event.
  const phase = () =>
    document.querySelector(".listing-grid .empty-state") && !document.querySelector(".listing-card")
      ? "records"
      : settled()
        ? "after"
        : "cards";

  function follow(answer, changed) {
    answer.dispatchedAt = Date.now();
    answer.phase = phase();
    requestAnimationFrame(function frame() {
      if (!changed()) {
        requestAnimationFrame(frame);
        return;
      }
      answer.frameAt = Date.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        answer.paintedAt = Date.now();
        answer.onPainted?.();
      };
      channel.port2.postMessage(null);
    });
  }

  // Capturing on the window: the moment is noted before the application's own handlers run.
  window.addEventListener(
    "keydown",
    (event) => {
      const input = titleField();
      if (next?.kind !== "key" || event.target !== input) return;
      const answer = next;
      next = null;
      const before = input.value;
      follow(answer, () => input.value !== before);
    },
    true,
  );
  window.addEventListener(
    "click",
    (event) => {
      const label = event.target instanceof Element && event.target.closest("button")?.textContent;
      if (next?.kind === "settings" && label === settingsTab) {
        follow(next, settingsShown);
        next = null;
      } else if (next?.kind === "records" && label === recordsTab) {
        follow(next, recordsShown);
        next = null;
      }
    },
    true,
  );

  const every = 10;
  let due = performance.now() + every;
  setTimeout(function tick() {
    if (!heartbeat.running) return;
    const now = performance.now();
    heartbeat.longestMs = Math.max(heartbeat.longestMs, now - due);
    due = now + every;
    setTimeout(tick, every);
  }, every);

  window.__loadResponse = {
    loadingShown: !!document.querySelector(".listing-grid .empty-state"),
    expect(kind) {
      next = { kind, dispatchedAt: null, frameAt: null, paintedAt: null };
      answers.push(next);
      return answers.length - 1;
    },
    /** Calls `done` with the answer once its frame is painted, or with null after `lostMs`. */
    painted(index, lostMs, done) {
      const answer = answers[index];
      const report = () => {
        const { kind, phase, dispatchedAt, frameAt, paintedAt } = answer;
        done({ kind, phase, dispatchedAt, frameAt, paintedAt });
      };
      if (answer.paintedAt !== null) {
        report();
        return;
      }
      const lost = setTimeout(() => done(null), lostMs);
      answer.onPainted = () => {
        clearTimeout(lost);
        report();
      };
    },
    settled,
    focusTitle() {
      titleField()?.focus();
    },
    stopHeartbeat() {
      heartbeat.running = false;
      return heartbeat.longestMs;
    },
  };
}

/** Sends one input and waits for the page to paint its change; null when it was lost. */
async function answerOf(app, kind, send) {
  const index = await app.execute(`return window.__loadResponse.expect(arguments[0]);`, kind);
  const sentAt = Date.now();
  await send();
  // One call that settles in the page: polling would put the driver's own scripts between frames.
  const answer = await app.executeAsync(
    `window.__loadResponse.painted(...arguments);`,
    index,
    lostMs,
  );
  if (answer === null) return { kind, lost: true };
  return {
    kind,
    phase: answer.phase,
    lost: false,
    totalMs: answer.paintedAt - sentAt,
    beforeEventMs: answer.dispatchedAt - sentAt,
    afterEventMs: answer.paintedAt - answer.dispatchedAt,
    renderingMs: answer.paintedAt - answer.frameAt,
  };
}

/** The four inputs of a round as WebDriver's element commands. */
async function driverInputs(app) {
  const title = await field(app, titleCaption);
  const [settingsButton, recordsButton] = await Promise.all(
    [settingsTab, recordsTab].map(async (text) => {
      const [id] = await app.session.findElements("xpath", `//button[normalize-space()="${text}"]`);
      return id;
    }),
  );
  return [
    ["key", () => app.session.sendKeys(title, "a")],
    ["key", () => app.session.sendKeys(title, "b")],
    ["settings", () => app.session.clickElement(settingsButton)],
    ["records", () => app.session.clickElement(recordsButton)],
  ];
}

/**
 * The four inputs of a round as X input events. Before each key the title field is given the focus
 * by the page itself (a click on a tab took it), outside the time measured.
 */
async function userInputs(app, x11) {
  await x11.tool(["windowactivate", "--sync", String(app.windowId)]);
  const window = await x11.geometry(app.windowId);
  // The toolbar is sticky: its buttons stay where they are while the list grows.
  const centres = await app.execute(
    `return arguments[0].map((text) => {
       const button = [...document.querySelectorAll("button")].find((each) => each.textContent.trim() === text);
       const box = button.getBoundingClientRect();
       return { x: Math.round(box.left + box.width / 2), y: Math.round(box.top + box.height / 2) };
     });`,
    [settingsTab, recordsTab],
  );
  const focusTitle = () => app.execute(`window.__loadResponse.focusTitle();`);
  const tool = async (args) => {
    const result = await x11.tool(args);
    if (result.code !== 0) throw new Error(`xdotool ${args.join(" ")} failed: ${result.stderr}`);
  };
  const click =
    ({ x, y }) =>
    () =>
      tool(["mousemove", String(window.x + x), String(window.y + y), "click", "1"]);
  return [
    ["key", () => tool(["key", "a"]), focusTitle],
    ["key", () => tool(["key", "b"]), focusTitle],
    ["settings", click(centres[0])],
    ["records", click(centres[1])],
  ];
}

async function oneLoad(profile, count, x11, label) {
  const app = await startDriven({ binary: application, profile, x11 });
  try {
    const startedAt = Date.now();
    await app.execute(`(${installProbe})(...arguments);`, titleCaption, recordsTab, settingsTab);
    const loadingShown = await app.execute(`return window.__loadResponse.loadingShown;`);
    const inputs = inputWay === "webdriver" ? await driverInputs(app) : await userInputs(app, x11);
    const answers = [];
    let completeAt = null;
    let stalledAt = null;
    for (let step = 0; ; step += 1) {
      const now = Date.now();
      if (completeAt === null && now - startedAt > capMs(count)) break;
      if (completeAt !== null && now - completeAt > afterMs && step % inputs.length === 0) break;
      const [kind, send, prepare] = inputs[step % inputs.length];
      try {
        await prepare?.();
        answers.push(await answerOf(app, kind, send));
      } catch (error) {
        // The driver's own call was not answered within its time: the page stopped answering.
        if (error.name !== "TimeoutError") throw error;
        stalledAt = Date.now() - startedAt;
        answers.push({ kind, lost: true });
        break;
      }
      if (completeAt === null && (await app.execute(`return window.__loadResponse.settled();`)))
        completeAt = Date.now();
      await sleep(pauseMs);
    }
    const heartbeatMs =
      stalledAt === null
        ? await app.execute(`return window.__loadResponse.stopHeartbeat();`)
        : Number.NaN;
    const summary = summarise(answers);
    const phases = [
      ["records", "while the records were read"],
      ["cards", "while their cards arrived"],
      ["after", "once the list had settled"],
    ].map(([phase, what]) => {
      const own = answers.filter((answer) => answer.phase === phase);
      return `${own.length} ${what} (${describe(own)})`;
    });
    const lost = answers.filter(({ lost }) => lost).length;
    const seconds = (ms) => `${(ms / 1000).toFixed(1)} s`;
    const completion =
      stalledAt !== null
        ? `not settled: a WebDriver call sent ${seconds(stalledAt)} after the start was not answered within its 30 s`
        : completeAt === null
          ? "not settled"
          : `settled after ${seconds(completeAt - startedAt)}`;
    console.error(
      `${count} records ${label}: loading state ${loadingShown ? "shown" : "not shown"} at App's ` +
        `first rendering; list ${completion}; inputs ${phases.join(", ")}, ${lost} lost; ` +
        (Number.isNaN(heartbeatMs)
          ? "heartbeat not read"
          : `heartbeat late at most ${heartbeatMs.toFixed(0)} ms`),
    );
    return {
      complete: completeAt !== null,
      stalled: stalledAt !== null,
      ...summary,
      heartbeatMs,
      answers,
    };
  } finally {
    await app.end();
  }
}

function summarise(answers) {
  const answered = answers.filter(({ lost }) => !lost);
  const totals = answered.map(({ totalMs }) => totalMs);
  return {
    totals,
    lost: answers.length - answered.length,
    beforeEvent: answered.map(({ beforeEventMs }) => beforeEventMs),
    afterEvent: answered.map(({ afterEventMs }) => afterEventMs),
    rendering: answered.map(({ renderingMs }) => renderingMs),
  };
}

function describe(answers) {
  const { totals, beforeEvent, afterEvent, rendering } = summarise(answers);
  if (totals.length === 0) return "none answered";
  const byKind = ["key", "settings", "records"]
    .map((kind) => {
      const own = answers.filter((answer) => answer.kind === kind && !answer.lost);
      if (own.length === 0) return null;
      return `${kind} at most ${Math.max(...own.map(({ totalMs }) => totalMs))} ms`;
    })
    .filter(Boolean)
    .join(", ");
  return (
    `longest ${Math.max(...totals)} ms, median ${median(totals).toFixed(0)} ms, ${byKind}; ` +
    `before the page had the event at most ${Math.max(...beforeEvent)} ms (median ` +
    `${median(beforeEvent).toFixed(0)}), from the event to the frame at most ` +
    `${Math.max(...afterEvent)} ms (median ${median(afterEvent).toFixed(0)}), of which the ` +
    `frame's own style, layout and paint at most ${Math.max(...rendering)} ms (median ` +
    `${median(rendering).toFixed(0)})`
  );
}

await benchOnDesktop("load responsiveness", async ({ scratch, desktop }) => {
  const x11 = new X11({ ...process.env, DISPLAY: desktop.display });
  const profiles = new Map();
  for (const count of sizes)
    profiles.set(count, (await signedInProfile(scratch, desktop, x11, count)).profile);
  for (const count of sizes) {
    const runs = [];
    for (let run = 1; run <= startsOfEach; run += 1)
      runs.push(await oneLoad(profiles.get(count), count, x11, `run ${run} (load ${load()})`));
    const totals = runs.flatMap(({ totals }) => totals);
    const lost = runs.reduce((sum, run) => sum + run.lost, 0);
    const incomplete = runs.some((run) => !run.complete);
    const figure = (what) =>
      `input answered during a ${count.toLocaleString("en")}-record load, ${what} (${inputWay === "webdriver" ? "WebDriver" : "X"} input, ${runs.length} starts, ${totals.length} inputs)`;
    const verdict = runs.some((run) => run.stalled)
      ? "the page stopped answering WebDriver: missed"
      : incomplete
        ? "the list had not settled within its cap: missed"
        : lost > 0
          ? `${lost} inputs lost: missed`
          : null;
    const row = (what, value, target) =>
      console.log(
        [
          figure(what),
          value.toFixed(1),
          answerMs,
          "ms",
          target,
          ...(verdict ? [verdict] : []),
        ].join("\t"),
      );
    const longest = (values) => (values.length > 0 ? Math.max(...values) : 0);
    row("the longest", longest(totals), 1);
    row("the median", totals.length > 0 ? median(totals) : 0, 1);
    // The part the list itself answers for: once the records are read and their cards are built.
    const withCards = runs
      .flatMap(({ answers }) => answers)
      .filter(({ lost, phase }) => !lost && phase !== "records")
      .map(({ totalMs }) => totalMs);
    row("the longest once the records were read", longest(withCards), 1);
    const heartbeat = Math.max(
      ...runs.map(({ heartbeatMs }) => heartbeatMs).filter((ms) => !Number.isNaN(ms)),
      0,
    );
    console.log(
      [
        `the same span: the most a 10 ms timer came late (the longest of ${runs.length} starts)`,
        heartbeat.toFixed(1),
        answerMs,
        "ms",
        1,
      ].join("\t"),
    );
  }
});
