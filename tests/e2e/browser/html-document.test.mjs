// The importer's HTML document written in pieces, in Chromium: the same document as DOMParser builds
// from the whole text, wherever the pieces are cut, and just as inert.
import assert from "node:assert/strict";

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

const documents = [
  ["no doctype: quirks, a table inside a paragraph", "<p>a<table><tr><td>1</table>b"],
  ["a doctype: no quirks", "<!DOCTYPE html><p>a<table><tr><td>1</table>b"],
  ["misnested formatting", "<b>1<i>2</b>3</i><a href=x>4<a href=y>5</a><p><b><b><b><b>6</p>7"],
  ["table foster parenting", "<table>x<tr>y<td>z</td>w</tr>v</table><table><caption>c<td>d"],
  ["raw text and RCDATA", "<script>if (a</script>b) '</scr'+'ipt>'</script><style>p{}</style>"],
  ["title and textarea", "<title>A &amp; B &notin; C</title><textarea>\r\n x</textarea >"],
  [
    "references",
    "&amp &ampx; &#x1F600; &#128; &#0; &#xD800; &notit; &CounterClockwiseContourIntegral;",
  ],
  ["line breaks", "a\r\nb\rc\r\r\nd\n\re"],
  ["astral characters", "<p title='😀'>😀𝕏</p>😀"],
  ["comments and bogus comments", "<!-- a -- b --!><!--><!---><? x ?></x y><!a>c<!--"],
  ["foreign content", "<svg><title>t</title><![CDATA[a<b]]><foreignObject><p>x</svg><math><mi>y"],
  ["templates", "<template><td>a</td></template><template shadowrootmode=open><b>s</b></template>"],
  ["noscript and plaintext", "<noscript><p>n</p></noscript><plaintext><b>rest &amp; all"],
  [
    "a listing page",
    '<html><head><meta property="og:title" content="Satılık 3+1"><title> Doruvan </title></head>' +
      '<body><h1>Satılık</h1><img data-src="/foto/1.jpg" alt="salon"><div class="detayaciklama" ' +
      'itemprop="description"><p>Açıklama</p><p>Denize y&uuml;r&uuml;me</p></div></body></html>',
  ],
  ["unclosed at the end", "<div><span title='a"],
];

test("an HTML document written in pieces is the one DOMParser builds", async ({ page }) => {
  await withSources(page, async () => {
    const differences = await page.evaluate(async (cases) => {
      const describe = (doc) =>
        JSON.stringify([
          doc.compatMode,
          doc.doctype?.name ?? null,
          doc.title,
          doc.documentElement.outerHTML,
        ]);
      const found = [];
      for (const [name, text] of cases) {
        const whole = describe(new DOMParser().parseFromString(text, "text/html"));
        for (const pieceLength of [1, 2, 3, 5, 17, 64]) {
          const inPieces = describe(await window.__html.parseHtmlDocument(text, pieceLength));
          if (inPieces !== whole) found.push(`${name} in pieces of ${pieceLength}: ${inPieces}`);
        }
      }
      return found;
    }, documents);
    assert.deepEqual(differences, []);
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
