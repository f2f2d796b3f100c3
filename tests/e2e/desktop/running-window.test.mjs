// The running window: the embedded front end, the page's dialogs, full screen and the file bridge's
// refusal. These tests share one started application; a failing one makes the next start afresh.
import assert from "node:assert/strict";
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";

import { appOrigin } from "./lib/app.mjs";
import { screenSize } from "./lib/display.mjs";
import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";

const fullscreenAtom = "_NET_WM_STATE_FULLSCREEN";

test(
  "the front end comes up in window main from the embedded files, with the read-only shell marker",
  async ({ app, x11 }) => {
    const page = await app.execute(`
      const before = window.__VITROVA_SHELL__;
      try { window.__VITROVA_SHELL__ = false; } catch {}
      try { delete window.__VITROVA_SHELL__; } catch {}
      const sheets = [...document.querySelectorAll('link[rel="stylesheet"]')];
      return {
        href: location.href,
        before,
        after: window.__VITROVA_SHELL__,
        invoke: typeof window.__VITROVA_IPC__?.invoke,
        root: !!document.querySelector(".app-shell"),
        screen: document.querySelector(".access-shell, .app-toolbar") ? "shown" : "missing",
        sheets: sheets.map((link) => ({ href: link.href, rules: link.sheet ? link.sheet.cssRules.length : -1 })),
        scripts: [...document.scripts].map((script) => script.src).filter(Boolean),
        painting: document.documentElement.getAttribute("data-painting"),
        gridMask: getComputedStyle(document.body, "::before").maskImage,
      };`);
    assert.equal(page.href, `${appOrigin}/index.html`);
    assert.equal(
      page.before,
      true,
      "window.__VITROVA_SHELL__ is true before the page's own script",
    );
    assert.equal(page.after, true, "the marker can be neither overwritten nor deleted");
    assert.equal(page.invoke, "function");
    // Xvfb offers no direct rendering: the page is painted without GPU, and its look knows it.
    assert.equal(page.painting, "software", "the root element is marked as painted in software");
    assert.equal(page.gridMask, "none", "the paper grid is not masked anew for every frame");
    assert.ok(page.root, "the root component rendered");
    assert.equal(page.screen, "shown", "the access screen or the toolbar is in the DOM");
    assert.ok(
      page.scripts.length > 0 && page.scripts.every((src) => src.startsWith(`${appOrigin}/`)),
      page.scripts.join(),
    );
    assert.ok(page.sheets.length > 0, "the page links its stylesheet");
    for (const sheet of page.sheets) {
      assert.ok(
        sheet.href.startsWith(`${appOrigin}/`) && sheet.rules > 0,
        `stylesheet served: ${JSON.stringify(sheet)}`,
      );
    }

    assert.equal(await x11.windowName(app.windowId), "Vitrova");
    const { width, height } = await x11.geometry(app.windowId);
    assert.deepEqual(
      { width, height },
      { width: 1480, height: 940 },
      "window main opens at 1480 x 940",
    );
  },
  { shares: "window" },
);

test(
  "alert and confirm show nothing: their calls are refused as not allowed",
  async ({ app, x11 }) => {
    const windowsBefore = await x11.visibleWindows();
    const alerted = await app.execute(`return String(alert("x"));`);
    assert.equal(alerted, "undefined", "alert returns at once, without a prompt");
    await assert.rejects(
      app.session.command("GET", "/alert/text"),
      /no such alert/,
      "no prompt is open",
    );

    const confirmed = await app.executeAsync(`
      const done = arguments[0];
      Promise.resolve()
        .then(() => confirm("x"))
        .then((value) => done({ resolved: value }), (error) => done({ rejected: String(error), type: typeof error }));`);
    assert.equal(
      confirmed?.type,
      "string",
      `confirm is refused with a text: ${JSON.stringify(confirmed)}`,
    );
    assert.match(confirmed.rejected, /plugin:dialog\|confirm/);
    assert.match(confirmed.rejected, /not allowed/);

    // The bridge command that alert sends is refused by the permission set, not answered by a bridge.
    const message = await app.invoke("plugin:dialog|message", { message: "x" });
    assert.equal(message.ok, false);
    assert.equal(message.errorType, "string");
    assert.match(message.error, /plugin:dialog\|message/);
    assert.match(message.error, /not allowed/);

    // Give a dialog time to map before looking: nothing new on screen, and still no prompt.
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.deepEqual(await x11.visibleWindows(), windowsBefore, "no new window appeared");
    await assert.rejects(app.session.command("GET", "/alert/text"), /no such alert/);
  },
  { shares: "window" },
);

test(
  "plugin:window|set_fullscreen switches window main to full screen and back",
  async ({ app, x11 }) => {
    const stateOf = async () => ({
      fullscreen: (await x11.wmState(app.windowId)).includes(fullscreenAtom),
      ...(await x11.geometry(app.windowId)),
    });

    const enter = await app.invoke("plugin:window|set_fullscreen", { label: "main", value: true });
    assert.deepEqual(enter, { ok: true, value: null });
    await waitFor("full screen", async () => {
      const state = await stateOf();
      return (
        state.fullscreen && state.width === screenSize.width && state.height === screenSize.height
      );
    });
    // The window's new size reaches the page a moment after the X server has it.
    await waitFor("the page to fill the screen", async () => {
      const [width, height] = await app.execute("return [window.innerWidth, window.innerHeight];");
      return width === screenSize.width && height === screenSize.height;
    });

    const leave = await app.invoke("plugin:window|set_fullscreen", { label: "main", value: false });
    assert.deepEqual(leave, { ok: true, value: null });
    await waitFor("the window to leave full screen", async () => {
      const state = await stateOf();
      return !state.fullscreen && state.width === 1480 && state.height === 940;
    });

    const unknown = await app.invoke("plugin:window|set_fullscreen", {
      label: "other",
      value: true,
    });
    assert.equal(unknown.ok, false, "an unknown window label is an error");
    assert.equal(unknown.errorType, "string");
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal((await stateOf()).fullscreen, false);
  },
  { shares: "window" },
);

test(
  "a file write to a path the save dialog never returned is refused as forbidden and touches nothing",
  async ({ app, scratch }) => {
    const untouched = join(scratch, "kept.txt");
    writeFileSync(untouched, "original");
    const cases = [
      { command: "plugin:fs|write_file", path: join(scratch, "never-chosen.pdf") },
      { command: "plugin:fs|write_text_file", path: join(scratch, "never chosen (2).csv") },
      { command: "plugin:fs|write_file", path: untouched },
      { command: "plugin:fs|write_text_file", path: untouched },
    ];
    for (const { command, path } of cases) {
      const answer = await app.writeFile(command, path, "replaced");
      assert.equal(answer.ok, false, `${command} ${path} is refused`);
      assert.equal(answer.errorType, "string");
      assert.match(answer.error, /forbidden path/, `${command}: ${answer.error}`);
      assert.ok(answer.error.includes(path), `the error names the path: ${answer.error}`);
      assert.doesNotMatch(
        answer.error,
        /not allowed/,
        "the permission set lets the call through to the bridge",
      );
    }
    assert.equal(existsSync(cases[0].path), false);
    assert.equal(existsSync(cases[1].path), false);
    assert.equal(readFileSync(untouched, "utf8"), "original");
  },
  { shares: "window" },
);

test(
  "a frame of another origin inside the page gets no bridge command",
  async ({ app, x11 }) => {
    // A sandboxed frame has an opaque origin; it speaks the transport directly, as a foreign page would.
    const answer = await app.executeAsync(`
      const done = arguments[0];
      const frame = document.createElement("iframe");
      frame.setAttribute("sandbox", "allow-scripts");
      frame.srcdoc = "<script>fetch('vitrova://localhost/__ipc/' + encodeURIComponent('plugin:window|set_fullscreen'), { method: 'POST', body: JSON.stringify({ label: 'main', value: true }) })" +
        ".then(async (response) => parent.postMessage({ status: response.status, text: await response.text() }, '*'), (error) => parent.postMessage({ failed: String(error) }, '*'));<\\/script>";
      window.addEventListener("message", (event) => { frame.remove(); done(event.data); }, { once: true });
      document.body.appendChild(frame);`);
    assert.ok(
      answer.failed !== undefined || answer.status >= 400,
      `the call is not answered as done: ${JSON.stringify(answer)}`,
    );
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal((await x11.wmState(app.windowId)).includes(fullscreenAtom), false);
  },
  { shares: "window" },
);

test(
  "the main frame stays on the application's origin when the page tries to leave it",
  async ({ app }) => {
    const requests = [];
    const server = createServer((request, response) => {
      requests.push(request.url);
      response.end("<p>elsewhere</p>");
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    try {
      const away = `http://127.0.0.1:${server.address().port}/elsewhere.html`;
      await app.execute(`location.href = arguments[0];`, away);
      await new Promise((resolve) => setTimeout(resolve, 1500));
      const page = await app.execute(
        `return { href: location.href, shell: window.__VITROVA_SHELL__ === true };`,
      );
      assert.deepEqual(page, { href: `${appOrigin}/index.html`, shell: true });
      assert.deepEqual(requests, [], "the address was never requested");
    } finally {
      server.close();
    }
  },
  { shares: "window" },
);
