// The page's call layer over the shell's message route: results, error texts, large answers that
// the web process's extension delivers in pieces (and one that fails half-way), every character of the Basic Multilingual Plane,
// answers out of order; the same calls answered whole when the extension's file is missing;
// and calls made by frames inside the page, which reach nothing, on either route, and take no answer.
import assert from "node:assert/strict";
import { chmod, copyFile, mkdir } from "node:fs/promises";
import { createServer } from "node:http";
import { join } from "node:path";

import { test } from "./lib/registry.mjs";

const fullscreenAtom = "_NET_WM_STATE_FULLSCREEN";
const listingPage = "http://doruvan-emlak.example/ilan";

/**
 * A listing site that the shell's fetches reach as their HTTP proxy (the application is started
 * with http_proxy naming it), so that it sees every request that got through. `hold` keeps the
 * answer to /ilan/slow until a request for /ilan/release arrives.
 */
async function startListingSite() {
  const requests = [];
  let release = null;
  const released = new Promise((resolve) => (release = resolve));
  const server = createServer((request, response) => {
    const path = new URL(request.url).pathname;
    requests.push(path);
    const answer = () => {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      response.end(`<p>${path}</p>`);
    };
    if (path === "/ilan/release") release();
    if (path === "/ilan/slow") released.then(answer);
    else answer();
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    requests,
    proxy: `http://127.0.0.1:${server.address().port}`,
    async close() {
      release();
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

async function startWithListingSite({ newProfile, startDriven }) {
  const site = await startListingSite();
  const profile = await newProfile("calls");
  // The driver reaches the browser on loopback: that stays direct.
  profile.env = { ...profile.env, http_proxy: site.proxy, no_proxy: "127.0.0.1,localhost" };
  try {
    return { site, app: await startDriven(profile) };
  } catch (error) {
    await site.close();
    throw error;
  }
}

async function ok(app, command, args) {
  const answer = await app.invoke(command, args);
  assert.equal(answer.ok, true, `${command} ${args.query ?? ""}: ${answer.error}`);
  return answer.value;
}

async function resultsAndErrors({ app }) {
  const db = await ok(app, "plugin:sql|load", { db: "sqlite:calls.db" });
  await ok(app, "plugin:sql|execute", {
    db,
    query: "CREATE TABLE IF NOT EXISTS kinds (n INTEGER, r REAL, t TEXT, z TEXT)",
    values: [],
  });
  await ok(app, "plugin:sql|execute", {
    db,
    query: "INSERT INTO kinds VALUES ($1, $2, $3, $4)",
    values: [42, 2.5, 'çift "tırnak"\nsatır', null],
  });
  assert.deepEqual(
    await ok(app, "plugin:sql|select", { db, query: "SELECT * FROM kinds", values: [] }),
    [{ n: 42, r: 2.5, t: 'çift "tırnak"\nsatır', z: null }],
  );

  const failures = [
    ["no_such_command", {}, "command no_such_command not found"],
    [
      "plugin:sql|select",
      { db, query: "SELECT * FROM missing", values: [] },
      /no such table: missing/,
    ],
    ["plugin:sql|select", { db: 7 }, /invalid args/],
    ["plugin:dialog|message", { message: "x" }, /^plugin:dialog\|message not allowed: /],
  ];
  for (const [command, args, expected] of failures) {
    const answer = await app.invoke(command, args);
    assert.equal(answer.ok, false, command);
    assert.equal(answer.errorType, "string", `${command} rejects with a string`);
    if (typeof expected === "string") assert.equal(answer.error, expected);
    else assert.match(answer.error, expected);
  }
}

test(
  "the call layer resolves with results and rejects with the error text itself",
  resultsAndErrors,
  {
    shares: "window",
  },
);

// Page-side steps of the large answers' test, each its own script call so that none comes near the
// driver's script time limit on a busy machine. Each settles with its findings or { error }.
const pageStep = (body) => `
  const done = arguments[arguments.length - 1];
  const ipc = window.__VITROVA_IPC__;
  (async () => {
    const db = await ipc.invoke("plugin:sql|load", { db: "sqlite:calls.db" });
    const run = (query, values = []) => ipc.invoke("plugin:sql|execute", { db, query, values });
    const select = (query, values = []) => ipc.invoke("plugin:sql|select", { db, query, values });
    // Ten rows of 1 MiB each: an array answer of more than 10 MB, which comes in pieces.
    const rowText = (i) => String.fromCharCode(65 + i).repeat(1 << 20) + "ş" + i;
    let bmp = "";
    for (let code = 0; code <= 0xffff; code += 1) {
      if (code < 0xd800 || code > 0xdfff) bmp += String.fromCharCode(code);
    }
    ${body}
  })().catch((error) => done({ error: typeof error === "string" ? error : String(error) }));`;

async function largeAnswers({ app }) {
  const step = async (body) => {
    const found = await app.executeAsync(pageStep(body));
    assert.equal(found.error, undefined, found.error);
    return found;
  };
  await step(`
      // The shell allows no DROP: a table of an earlier run is emptied instead.
      await run("CREATE TABLE IF NOT EXISTS big (i INTEGER, t TEXT)");
      await run("DELETE FROM big");
      for (let i = 0; i < 10; i += 1) await run("INSERT INTO big VALUES ($1, $2)", [i, rowText(i)]);
      await run("CREATE TABLE IF NOT EXISTS bmp (t TEXT)");
      await run("DELETE FROM bmp");
      await run("INSERT INTO bmp VALUES ($1)", [bmp]);
      done({});`);

  const pieces = await step(`
      const rows = await select("SELECT i, t FROM big ORDER BY i");
      done({ rows: rows.length, intact: rows.every((row, i) => row.i === i && row.t === rowText(i)) });`);
  assert.equal(pieces.rows, 10);
  assert.ok(pieces.intact, "every row of the answer in pieces is intact and in order");

  // A statement that fails once more than a batch of rows has gone: the call rejects with its text
  // and nothing of it resolves; two large answers at once each get their own rows.
  const failedAndTwo = await step(`
      let failure = null;
      try {
        await select("SELECT i, t, CASE WHEN i < 9 THEN 0 ELSE abs(-9223372036854775808) END AS x FROM big ORDER BY i");
      } catch (error) {
        failure = { type: typeof error, text: String(error) };
      }
      const [up, down] = await Promise.all([
        select("SELECT i, t FROM big ORDER BY i"),
        select("SELECT i, t FROM big ORDER BY i DESC"),
      ]);
      done({
        failure,
        up: up.length === 10 && up.every((row, i) => row.i === i && row.t === rowText(i)),
        down: down.length === 10 && down.every((row, i) => row.i === 9 - i && row.t === rowText(9 - i)),
      });`);
  assert.deepEqual(failedAndTwo.failure, { type: "string", text: "integer overflow" });
  assert.ok(failedAndTwo.up && failedAndTwo.down, "two large answers at once are each intact");

  const whole = await step(`
      const [row] = await select("SELECT group_concat(t, '') AS t FROM (SELECT t FROM big ORDER BY i)");
      done({ length: row.t.length, intact: row.t === Array.from({ length: 10 }, (_, i) => rowText(i)).join("") });`);
  assert.equal(whole.length, 10 * ((1 << 20) + 2));
  assert.ok(whole.intact, "the single 10 MB text is intact");

  const characters = await step(`
      const [back] = await select("SELECT t FROM bmp");
      const differs = [...bmp].findIndex((c, i) => back.t[i] !== c);
      done({
        length: back.t.length, expected: bmp.length, intact: back.t === bmp,
        firstDifference: differs < 0 ? null : bmp.codePointAt(differs).toString(16),
      });`);
  assert.equal(characters.length, characters.expected);
  assert.ok(
    characters.intact,
    `every BMP character comes back: first difference at U+${characters.firstDifference}`,
  );

  // Long texts of plain ASCII travel beside their rows: with quotes and backslashes, of 3 MiB (more
  // than the page's first room for a piece), in a column named __proto__, beside long texts that
  // are not plain and beside short ones.
  const plain = await step(`
      const long = (size, start) => (start + "Qx".repeat(size)).slice(0, size);
      const texts = [
        [long(3 << 20, '["a\\\\\\"",'), long(70000, "__proto__ "), "kısa"],
        [long(65536, "tam "), long(65535, "bir eksik "), long(70000, "satır\\n") ],
        [long(70000, "ş"), "", long(100000, "{}[]~")],
      ];
      await run('CREATE TABLE IF NOT EXISTS plain (i INTEGER, a TEXT, "__proto__" TEXT, b TEXT)');
      await run("DELETE FROM plain");
      for (const [i, row] of texts.entries()) await run("INSERT INTO plain VALUES ($1, $2, $3, $4)", [i, ...row]);
      const rows = await select('SELECT i, a, "__proto__", b FROM plain ORDER BY i');
      done({
        rows: rows.length,
        intact: rows.every((row, i) =>
          JSON.stringify(Object.entries(row)) ===
          // The shell writes a row's members in the order of their names.
          JSON.stringify([["__proto__", texts[i][1]], ["a", texts[i][0]], ["b", texts[i][2]], ["i", i]])),
        prototypes: rows.every((row) => Object.getPrototypeOf(row) === Object.prototype),
      });`);
  assert.equal(plain.rows, 3);
  assert.ok(plain.intact, "every long text comes back in its own row and member, in order");
  assert.ok(plain.prototypes, "a member named __proto__ stays a member");
}

test(
  "answers of 10 MB, whole or in pieces, and every character of the BMP arrive intact",
  largeAnswers,
  { shares: "window", timeoutMs: 240000 },
);

test(
  "the top window's take function stays in place and gives nothing without the key",
  async ({ app }) => {
    const found = await app.execute(
      `const before = window.__VITROVA_ANSWERS__;
       try { window.__VITROVA_ANSWERS__ = { take: () => "look-alike" }; } catch (error) {}
       try { delete window.__VITROVA_ANSWERS__; } catch (error) {}
       const refusals = [undefined, "", "0".repeat(64)].map((key) => {
         try { return { got: typeof before.take(key, "1") }; } catch (error) { return { failed: String(error) }; }
       });
       return { kept: window.__VITROVA_ANSWERS__ === before, take: typeof before.take, refusals };`,
    );
    assert.equal(found.take, "function", "the extension put its take function on the top window");
    assert.ok(found.kept, "the page cannot replace it");
    for (const refusal of found.refusals)
      assert.match(
        refusal.failed ?? "",
        /not allowed: the call key is wrong/,
        JSON.stringify(refusal),
      );
  },
  { shares: "window" },
);

// The executable alone in a folder of its own: no extension beside it.
test(
  "without the extension's file every answer comes whole",
  async (context) => {
    const profile = await context.newProfile("no-extension");
    const folder = join(profile.root, "bin");
    await mkdir(folder);
    const binary = join(folder, "vitrova");
    await copyFile(context.binary, binary);
    await chmod(binary, 0o755);
    const app = await context.startDriven(profile, { binary });
    try {
      assert.equal(await app.execute(`return typeof window.__VITROVA_ANSWERS__;`), "undefined");
      await resultsAndErrors({ app });
      await largeAnswers({ app });
    } finally {
      await app.end();
    }
  },
  { timeoutMs: 300000 },
);

test("two calls answered out of order each settle with their own answer", async (context) => {
  const { site, app } = await startWithListingSite(context);
  try {
    const settled = await app.executeAsync(
      `const [page, done] = arguments;
       const ipc = window.__VITROVA_IPC__;
       const order = [];
       const slow = ipc.invoke("fetch_listing_html", { url: page + "/slow" }).then((value) => {
         order.push("slow");
         return value;
       });
       (async () => {
         const db = await ipc.invoke("plugin:sql|load", { db: "sqlite:calls.db" });
         const quick = await ipc.invoke("plugin:sql|select", { db, query: "SELECT 1 AS one", values: [] });
         order.push("quick");
         // The site answers the first call only once this one has reached it.
         const release = await ipc.invoke("fetch_listing_html", { url: page + "/release" });
         done({ order, quick, release, slow: await slow });
       })().catch((error) => done({ error: String(error) }));`,
      listingPage,
    );
    assert.equal(settled.error, undefined, settled.error);
    assert.deepEqual(settled.quick, [{ one: 1 }]);
    assert.equal(settled.order[0], "quick", "the later call settled first");
    assert.match(settled.slow, /<p>\/ilan\/slow<\/p>/);
    assert.match(settled.release, /<p>\/ilan\/release<\/p>/);
  } finally {
    await app.end();
    await site.close();
  }
});

// What every frame tries, on both routes: three commands, through a no-cors POST and through the
// message handler with no key and with a guessed one. It reports what it saw to the page.
const attempts = (kind) => `
(async () => {
  const calls = [
    ["fetch_listing_html", { url: "${listingPage}/from-a-frame" }],
    ["plugin:sql|execute", { db: "sqlite:vitrova.db", query: "CREATE TABLE frame_was_here (x)", values: [] }],
    ["plugin:window|set_fullscreen", { label: "main", value: true }],
  ];
  const seen = [];
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.vitrova;
  for (const [command, args] of calls) {
    try {
      const response = await fetch("vitrova://localhost/__ipc/" + encodeURIComponent(command),
        { method: "POST", mode: "no-cors", body: JSON.stringify(args) });
      seen.push({ command, route: "fetch", type: response.type, status: response.status });
    } catch (error) {
      seen.push({ command, route: "fetch", failed: String(error) });
    }
    if (!handler) continue;
    for (const key of ["", "0".repeat(64)]) {
      const message = "c\\n" + key + "\\n" + encodeURIComponent(command) + "\\n" + JSON.stringify(args);
      try {
        seen.push({ command, route: "message", answer: await handler.postMessage(message) });
      } catch (error) {
        seen.push({ command, route: "message", failed: String(error) });
      }
    }
  }
  // The extension's take function is on the top window only, and gives nothing without the key.
  let parentAnswers = null;
  try {
    parentAnswers = parent.__VITROVA_ANSWERS__ ?? null;
  } catch (error) {
    parentAnswers = null;
  }
  seen.push({ command: "-", route: "answers", own: typeof window.__VITROVA_ANSWERS__, parent: !!parentAnswers });
  for (const key of parentAnswers ? [undefined, "", "0".repeat(64)] : []) {
    for (let id = 1; id <= 20; id += 1) {
      try {
        seen.push({ command: "-", route: "take", got: typeof parentAnswers.take(key, String(id)) });
      } catch (error) {
        seen.push({ command: "-", route: "take", failed: String(error) });
      }
    }
  }
  parent.postMessage({ kind: "${kind}", handler: !!handler, seen }, "*");
})();`;

test("frames of every kind reach no command on either route and the page still works", async (context) => {
  const { site, app } = await startWithListingSite(context);
  try {
    await ok(app, "plugin:sql|load", { db: "sqlite:vitrova.db" });
    const reports = await app.executeAsync(
      `const [scripts, done] = arguments;
         const page = (kind) => "<!doctype html><script>" + scripts[kind] + "<\\/script>";
         const frames = {
           "sandboxed srcdoc": (frame) => { frame.setAttribute("sandbox", "allow-scripts"); frame.srcdoc = page("sandboxed srcdoc"); },
           "srcdoc": (frame) => { frame.srcdoc = page("srcdoc"); },
           "data:": (frame) => { frame.src = "data:text/html;charset=utf-8," + encodeURIComponent(page("data:")); },
           "blob:": (frame) => { frame.src = URL.createObjectURL(new Blob([page("blob:")], { type: "text/html" })); },
           "sandboxed blob:": (frame) => { frame.setAttribute("sandbox", "allow-scripts"); frame.src = URL.createObjectURL(new Blob([page("sandboxed blob:")], { type: "text/html" })); },
         };
         const reports = {};
         window.addEventListener("message", (event) => {
           if (!event.data || !event.data.kind) return;
           reports[event.data.kind] = event.data;
           if (Object.keys(reports).length === Object.keys(frames).length) done(reports);
         });
         for (const [kind, load] of Object.entries(frames)) {
           const frame = document.createElement("iframe");
           load(frame);
           document.body.appendChild(frame);
         }`,
      Object.fromEntries(
        ["sandboxed srcdoc", "srcdoc", "data:", "blob:", "sandboxed blob:"].map((kind) => [
          kind,
          attempts(kind),
        ]),
      ),
    );
    for (const [kind, report] of Object.entries(reports)) {
      assert.ok(report.seen.length >= 3, `${kind}: the frame ran its calls`);
      for (const attempt of report.seen) {
        const what = `${kind}, ${attempt.command} by ${attempt.route}: ${JSON.stringify(attempt)}`;
        if (attempt.route === "answers") {
          assert.equal(attempt.own, "undefined", what);
        } else if (attempt.route === "take") {
          assert.match(attempt.failed ?? "", /not allowed: the call key is wrong/, what);
        } else if (attempt.route === "message") {
          assert.match(attempt.answer ?? "", /^!.* not allowed: /, what);
        } else {
          assert.ok(
            attempt.failed !== undefined || attempt.type === "opaque" || attempt.status >= 400,
            what,
          );
        }
      }
    }

    assert.ok(
      reports.srcdoc.seen.some((attempt) => attempt.route === "answers" && attempt.parent),
      "a frame of the page's own origin reaches the top window's take function and was refused",
    );

    // The page itself still gets every command, and its own fetch is the first the site sees.
    const db = await ok(app, "plugin:sql|load", { db: "sqlite:vitrova.db" });
    // The schema table is the shell's to read, not the page's: the table is looked for by name.
    const table = await app.invoke("plugin:sql|select", {
      db,
      query: "SELECT count(*) AS n FROM frame_was_here",
      values: [],
    });
    assert.deepEqual(
      table,
      { ok: false, error: "no such table: frame_was_here", errorType: "string" },
      "no frame created its table",
    );
    assert.match(
      await ok(app, "fetch_listing_html", { url: `${listingPage}/from-the-page` }),
      /from-the-page/,
    );
    assert.deepEqual(site.requests, ["/ilan/from-the-page"], "no frame's fetch reached the site");
    // A full-screen change would have reached the window manager by now.
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal((await context.x11.wmState(app.windowId)).includes(fullscreenAtom), false);
  } finally {
    await app.end();
    await site.close();
  }
});
