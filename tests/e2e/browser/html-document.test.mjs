// The importer's HTML document written in pieces, in Chromium: the same document as DOMParser builds
// from the whole text, wherever the pieces are cut, and just as inert.
import assert from "node:assert/strict";

import { documentDifferences, documents } from "../html-document-cases.mjs";
import { startSourceServer, test } from "./harness.mjs";

/** Opens a page of a Vite server on the front end's sources, so a module can be imported as written. */
async function withSources(page, run) {
  const { server, base } = await startSourceServer();
  try {
    await page.route(`${base}blank.html`, (route) =>
      route.fulfill({ contentType: "text/html", body: "<!doctype html><title>blank</title>" }),
    );
    await page.goto(`${base}blank.html`);
    await page.evaluate(async () => {
      window.__html = await import("/src/importer/html-document.ts");
    });
    return await run(base);
  } finally {
    await server.close();
  }
}

test("an HTML document written in pieces is the one DOMParser builds", async ({ page }) => {
  await withSources(page, async () => {
    assert.deepEqual(await page.evaluate(documentDifferences, documents), []);
  });
});

test("an HTML document written in pieces runs nothing and fetches nothing", async ({ page }) => {
  await withSources(page, async (base) => {
    const requests = [];
    page.on("request", (request) => {
      if (request.url().includes("/probe")) requests.push(request.url());
    });
    const ran = await page.evaluate(async (origin) => {
      const text =
        `<body onload="window.__ran = 'onload'"><script>window.__ran = 'script'</script>` +
        `<img src="${origin}probe.png" onerror="window.__ran = 'onerror'">` +
        `<link rel="stylesheet" href="${origin}probe.css"><iframe src="${origin}probe.html"></iframe>` +
        `<meta http-equiv="refresh" content="0;url=${origin}probe-refresh">` +
        `<video poster="${origin}probe-poster.png"></video><object data="${origin}probe-object"></object>` +
        `<svg><image href="${origin}probe.svg"></image></svg>`;
      const doc = await window.__html.parseHtmlDocument(text, 7);
      await new Promise((resolve) => setTimeout(resolve, 500));
      return [window.__ran ?? null, doc.querySelectorAll("img, link, iframe, video").length];
    }, base);
    assert.deepEqual(ran, [null, 4]);
    assert.deepEqual(requests, []);
  });
});
