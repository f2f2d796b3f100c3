// A listing site that stalls: the fetch commands end at their time limit (shortened for the test)
// with the prefix of the stage they stalled in, and a file write issued meanwhile does not wait.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";

import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";

/**
 * A site on loopback, reached as the application's HTTP proxy, so that the built-in listing hosts
 * lead here: /drip sends a response head and then one body byte every half second, /silent takes
 * the request and never answers.
 */
function startStallingSite() {
  const open = new Set();
  let seen = 0;
  const server = createServer((request, response) => {
    seen += 1;
    open.add(request.socket);
    request.socket.on("close", () => open.delete(request.socket));
    if (new URL(request.url, "http://proxy.invalid").pathname === "/drip") {
      response.writeHead(200, { "Content-Type": "text/html", "Content-Length": "100000" });
      response.flushHeaders();
      const timer = setInterval(() => response.write("<"), 500);
      response.on("close", () => clearInterval(timer));
    }
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () =>
      resolve({
        address: `http://127.0.0.1:${server.address().port}`,
        seen: () => seen,
        open: () => open.size,
        stop: () =>
          new Promise((done) => {
            for (const socket of open) socket.destroy();
            server.close(done);
          }),
      }),
    );
  });
}

/** Lets the page's save dialog answer with `target`, which the file bridge then may write. */
async function chooseSavePath(app, x11, target) {
  await app.execute(
    `window.__e2eSave = null;
     window.__VITROVA_IPC__.invoke("plugin:dialog|save", { options: { defaultPath: "liste.csv" } })
       .then((value) => { window.__e2eSave = { value }; }, (error) => { window.__e2eSave = { error: String(error) }; });`,
  );
  const dialog = await waitFor("the save dialog to appear", async () => {
    const dialogs = (await x11.visibleWindows(app.pid)).filter((id) => id !== app.windowId);
    return dialogs[0] ?? null;
  });
  await x11.typeInto(dialog, { key: "ctrl+a" }, { type: target }, { key: "Return" });
  const save = await waitFor("the save call to answer", () =>
    app.execute("return window.__e2eSave;"),
  );
  assert.deepEqual(save, { value: target });
}

test("stalled listing fetches end with their stage's prefix and a file write meanwhile does not wait", async ({
  newProfile,
  startDriven,
  x11,
  scratch,
}) => {
  const site = await startStallingSite();
  try {
    const profile = await newProfile("stalled-site");
    for (const name of ["ALL_PROXY", "all_proxy"]) delete profile.env[name];
    // WebKitWebDriver reaches the application on loopback, past the proxy.
    Object.assign(profile.env, {
      HTTP_PROXY: site.address,
      http_proxy: site.address,
      NO_PROXY: "127.0.0.1,localhost",
      no_proxy: "127.0.0.1,localhost",
      VITROVA_TEST_FETCH_TIME_LIMIT_MS: "4000",
    });
    const app = await startDriven(profile);
    const target = join(scratch, "liste.csv");
    await chooseSavePath(app, x11, target);

    // Twelve stalled calls, more than there are workers of either kind.
    const calls = [];
    for (let index = 0; index < 12; index += 1) {
      calls.push({
        command: index % 2 === 0 ? "fetch_listing_html" : "fetch_image_data_url",
        url: `http://doruvan-emlak.example/${index % 4 < 2 ? "drip" : "silent"}?call=${index}`,
      });
    }
    await app.execute(
      `window.__e2eFetches = [];
       for (const { command, url } of arguments[0]) {
         window.__VITROVA_IPC__.invoke(command, { url }).then(
           (value) => window.__e2eFetches.push({ url, value }),
           (error) => window.__e2eFetches.push({ url, error: String(error) }));
       }`,
      calls,
    );
    await waitFor("the site to hold the first fetches", () => site.open() >= 4, { intervalMs: 50 });

    const text = "Ilan No;Baslik\nTLV-1;Moda'da daire\n";
    const written = await app.writeFile("plugin:fs|write_text_file", target, text);
    assert.deepEqual(written, { ok: true, value: null });
    assert.equal(readFileSync(target, "utf8"), text);
    assert.deepEqual(
      await app.execute("return window.__e2eFetches;"),
      [],
      "the write answered while every fetch was still stalled",
    );

    const answers = await waitFor(
      "every fetch to answer",
      async () => {
        const fetched = await app.execute("return window.__e2eFetches;");
        return fetched.length === calls.length ? fetched : null;
      },
      { timeoutMs: 60000, intervalMs: 200 },
    );
    const prefixes = {
      "fetch_listing_html drip": "Ilan icerigi okunamadi: ",
      "fetch_listing_html silent": "Ilan sayfasi okunamadi: ",
      "fetch_image_data_url drip": "Gorsel verisi okunamadi: ",
      "fetch_image_data_url silent": "Gorsel okunamadi: ",
    };
    for (const { command, url } of calls) {
      const answer = answers.find((candidate) => candidate.url === url);
      const prefix = prefixes[`${command} ${new URL(url).pathname.slice(1)}`];
      assert.ok(
        typeof answer.error === "string" && answer.error.startsWith(prefix),
        `${command} ${url}: ${JSON.stringify(answer)}`,
      );
      assert.match(answer.error, /timed out/, `${command} ${url}`);
    }
    assert.equal(site.seen(), calls.length, "every call reached the site once");
  } finally {
    await site.stop();
  }
});
