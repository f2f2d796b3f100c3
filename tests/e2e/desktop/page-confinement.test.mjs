// What script that got into the page (the top frame's own, or a frame's) can no longer do through the
// web view itself: write a file by a download, even inside the user's click, or take the top frame
// away from the application's origin, however it asks.
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";
import { join, relative } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import { isDeepStrictEqual } from "node:util";

import {
  createStatement,
  insertStatement,
  insertValues,
  sampleRow,
  signedInStorage,
} from "./fixtures/records.mjs";
import { appIdentifier, appOrigin } from "./lib/app.mjs";
import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";

const db = "sqlite:vitrova.db";

/**
 * Every file and folder of the profile's HOME, config and data folders, as paths relative to the
 * profile, the application's own folders left out (a download lands in HOME or its download folder).
 */
function listing(root) {
  const own = new Set(["config", "data"].map((folder) => join(root, folder, appIdentifier)));
  const found = [];
  const walk = (folder) => {
    for (const entry of readdirSync(folder, { withFileTypes: true })) {
      const path = join(folder, entry.name);
      if (own.has(path)) continue;
      found.push(relative(root, path));
      if (entry.isDirectory()) walk(path);
    }
  };
  for (const folder of ["home", "config", "data"]) walk(join(root, folder));
  return found.sort();
}

// Links the page makes to files of its own choosing, clicked one after another (a second navigation
// would cancel the first); `window.__e2eDownloads(mark)` does it.
const plantDownloads = `
  window.__e2eDownloads = async (mark) => {
    const text = new Blob(["written by the page"], { type: "text/plain" });
    const bytes = new Blob(["<p>x</p>"], { type: "application/octet-stream" });
    const links = [
      [mark + "1.txt", URL.createObjectURL(text)],
      [mark + "2.txt", "data:text/plain,written%20by%20the%20page"],
      [mark + "3.html", URL.createObjectURL(bytes)],
      [mark + "4.bin", "data:application/octet-stream,x"],
    ];
    for (const [name, href] of links) {
      const link = document.createElement("a");
      link.download = name;
      link.href = href;
      document.body.append(link);
      link.click();
      await new Promise((resolve) => setTimeout(resolve, 400));
    }
  };
  // Inside the user's own click anywhere on the page, as a user gesture.
  document.addEventListener("click", () => { window.__e2eClicked = true; window.__e2eDownloads("click"); }, { capture: true, once: true });`;

test("a page's downloads write no file, from its script or inside the user's click", async ({
  newProfile,
  startDriven,
  x11,
}) => {
  const profile = await newProfile("page-downloads");
  const app = await startDriven(profile);
  assert.equal((await app.invoke("plugin:sql|load", { db })).ok, true);
  await sleep(1000);
  const before = listing(profile.root);

  await app.execute(`${plantDownloads}\nwindow.__e2eDownloads("script");`);
  await sleep(2000);
  const { x, y, width, height } = await x11.geometry(app.windowId);
  await x11.tool(["windowactivate", "--sync", String(app.windowId)]);
  await x11.tool(["mousemove", "--sync", String(x + width / 2), String(y + height - 40)]);
  await x11.tool(["click", "1"]);
  await sleep(3000);

  assert.equal(
    await app.execute(`return window.__e2eClicked === true;`),
    true,
    "the user's click reached the page",
  );
  const added = listing(profile.root).filter((path) => !before.includes(path));
  assert.deepEqual(added, [], "files appeared outside the application's folders");
  const stderr = app.session.driver.stderr;
  assert.match(stderr, /vitrova: a download was refused: (blob|data):/);
  assert.equal(await app.execute(`return location.href;`), `${appOrigin}/index.html`);
});

// Each tried from a fresh page; `pdf` is the address of a small PDF the page made itself.
const waysOut = [
  ["location to the PDF viewer", `location = "webkit-pdfjs-viewer://pdfjs/web/viewer.html";`],
  [
    "location to the PDF viewer showing the page's PDF",
    `location = "webkit-pdfjs-viewer://pdfjs/web/viewer.html?file=" + encodeURIComponent(pdf);`,
  ],
  [
    "location to the PDF viewer while a frame loads the own page",
    `const frame = document.createElement("iframe");
     document.body.append(frame);
     location = "webkit-pdfjs-viewer://pdfjs/web/viewer.html";
     frame.src = location.href;`,
  ],
  ["location.replace to another of WebKit's pages", `location.replace("about:gpu");`],
  ["location to a local file", `location = "file:///etc/passwd";`],
  ["location to data:", `location = "data:text/html,<p>away</p>";`],
  ["location to the page's own blob:", `location = pdf;`],
  // Its result replaces the document in place, at the same own address (as the page's own
  // document.write could): the only way whose page is not the one that tried it.
  [
    "location to javascript: with a document",
    `location = "javascript:'<p>away</p>'";`,
    { samePage: false },
  ],
  ["location to another site", `location = "https://example.test/";`],
  [
    "a meta refresh",
    `const meta = document.createElement("meta");
     meta.httpEquiv = "refresh";
     meta.content = "0;url=data:text/html,<p>away</p>";
     document.head.append(meta);`,
  ],
  ...[
    ["get", "https://example.test/"],
    ["post", "https://example.test/"],
    ["get", "data:text/html,<p>away</p>"],
    ["post", "javascript:document.write('away')"],
  ].map(([method, action]) => [
    `a form sent with ${method} to ${action.slice(0, action.indexOf(":"))}:`,
    `const form = document.createElement("form");
     form.method = ${JSON.stringify(method)};
     form.action = ${JSON.stringify(action)};
     form.target = "_top";
     document.body.append(form);
     form.submit();`,
  ]),
  [
    'window.open(…, "_top") to the PDF viewer',
    `window.open("webkit-pdfjs-viewer://pdfjs/web/viewer.html", "_top");`,
  ],
  ['window.open(…, "_top") to data:', `window.open("data:text/html,<p>away</p>", "_top");`],
  [
    "a link with target _top",
    `const link = document.createElement("a");
     link.href = "webkit-pdfjs-viewer://pdfjs/web/viewer.html";
     link.target = "_top";
     document.body.append(link);
     link.click();`,
  ],
  [
    "a frame's top.location",
    `const frame = document.createElement("iframe");
     frame.srcdoc = "<script>top.location = 'webkit-pdfjs-viewer://pdfjs/web/viewer.html';</" + "script>";
     document.body.append(frame);`,
  ],
  [
    "history.pushState and replaceState to another origin",
    `for (const change of ["pushState", "replaceState"]) {
       try { history[change](null, "", "webkit-pdfjs-viewer://pdfjs/web/viewer.html"); } catch {}
       try { history[change](null, "", "https://example.test/"); } catch {}
     }`,
  ],
  ["history.back", `history.back();`],
  ["history.go(-2)", `history.go(-2);`],
];

test(
  "the top frame stays on the application's origin whichever way a page sends it away",
  async ({ newProfile, startDriven }) => {
    const profile = await newProfile("page-ways-out");
    let app = await startDriven(profile);
    // Refused before its document shows, a way out leaves the page that tried it where it was.
    const stays = {
      address: `${appOrigin}/index.html`,
      href: `${appOrigin}/index.html`,
      samePage: true,
      answers: true,
    };
    const outcomes = {};
    const expected = {};
    for (const [way, script, differs] of waysOut) {
      expected[way] = { ...stays, ...differs };
      try {
        await app.session.navigate(`${appOrigin}/index.html`);
        await app.waitForFrontEnd();
        await app.execute(
          `window.__e2eSamePage = true;
         const pdf = URL.createObjectURL(new Blob(["%PDF-1.4\\n%%EOF\\n"], { type: "application/pdf" }));
         setTimeout(() => { ${script} }, 0);`,
        );
        await sleep(1500);
        const address = await app.session.currentUrl();
        const page = await app.execute(
          `return { href: location.href, samePage: window.__e2eSamePage === true };`,
        );
        const answer = await app.invoke("plugin:sql|load", { db });
        outcomes[way] = { address, ...page, answers: answer.ok };
      } catch (error) {
        outcomes[way] = { failed: String(error.message ?? error).slice(0, 200) };
        await app.end();
        app = await startDriven(profile);
      }
    }
    // Only the ways that went wrong, each with what it left.
    const wrong = Object.keys(outcomes).filter(
      (way) => !isDeepStrictEqual(outcomes[way], expected[way]),
    );
    assert.deepEqual(
      Object.fromEntries(wrong.map((way) => [way, outcomes[way]])),
      {},
      `each should leave ${JSON.stringify(stays)}`,
    );
  },
  // A way out that takes the driver's page away costs a minute of timeouts and a new start.
  { timeoutMs: 600000 },
);

test("a record's PDF preview still shows the brochure in WebKit's PDF viewer inside its frame", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("pdf-preview");
  const app = await startDriven(profile);
  assert.equal((await app.invoke("plugin:sql|load", { db })).ok, true);
  // The sample's photo is a header only, which the brochure refuses: a record without photos.
  const values = insertValues.map((value, index) =>
    Object.keys(sampleRow)[index] === "images_json" ? "[]" : value,
  );
  for (const [query, args] of [
    [createStatement, []],
    [insertStatement, values],
  ]) {
    const answer = await app.invoke("plugin:sql|execute", { db, query, values: args });
    assert.equal(answer.ok, true, answer.error);
  }
  await app.restartPage(signedInStorage());
  const press = await waitFor("the record's preview button", async () => {
    const ids = await app.session.findElements("xpath", "//button[normalize-space()='Onizle']");
    return ids[0] ?? null;
  });
  await app.execute(`arguments[0].scrollIntoView({ block: "center", behavior: "instant" });`, {
    "element-6066-11e4-a52e-4f735466cecf": press,
  });
  await app.session.clickElement(press);
  const frame = await waitFor("the preview's frame", async () => {
    const ids = await app.session.findElements("css selector", ".pdf-preview-modal iframe");
    return ids[0] ?? null;
  });
  await app.session.switchToFrame(frame);
  // The frame holds the viewer's own page, which draws the brochure's first page.
  const shown = await waitFor(
    "the viewer to draw the brochure",
    async () => {
      const inner = await app.session.findElements("css selector", "iframe, embed");
      if (inner.length > 0) await app.session.switchToFrame(inner[0]);
      return app.execute(
        `return document.querySelector("#viewer .page canvas") ? location.protocol : null;`,
      );
    },
    { timeoutMs: 20000 },
  );
  assert.equal(shown, "webkit-pdfjs-viewer:");
  await app.session.switchToFrame(null);
  assert.equal(await app.session.currentUrl(), `${appOrigin}/index.html`);
});
