// The embedded files reach the page with the type their name's extension gives, also when the name
// is asked for percent-encoded: the page's fetch sees the type only as the Content-Type header.
import assert from "node:assert/strict";

import { test } from "./lib/registry.mjs";

test("embedded files come with the type of their decoded name's extension", async ({
  newProfile,
  startDriven,
}) => {
  const app = await startDriven(await newProfile("types"));
  const script = await app.execute(
    `return document.querySelector('script[type="module"][src]').getAttribute("src");`,
  );
  const cases = [
    ["/favicon.svg", "image/svg+xml", "<svg"],
    ["/favicon%2Esvg", "image/svg+xml", "<svg"],
    ["/favicon%2esvg", "image/svg+xml", "<svg"],
    ["/index.html", "text/html", "<!doctype html>"],
    ["/records", "text/html", "<!doctype html>"],
    [script, "text/javascript", ""],
    [script.replace(/\.js$/, "%2Ejs"), "text/javascript", ""],
  ];
  const served = await app.executeAsync(
    `const [paths, done] = arguments;
     Promise.all(paths.map(async (path) => {
       const response = await fetch(path);
       const blob = await response.blob();
       return { path, status: response.status, header: response.headers.get("content-type"),
                type: blob.type, start: (await blob.text()).slice(0, 20).toLowerCase() };
     })).then(done, (error) => done(String(error)));`,
    cases.map(([path]) => path),
  );
  assert.ok(Array.isArray(served), String(served));
  for (const [index, [path, type, start]] of cases.entries()) {
    const answer = served[index];
    assert.deepEqual(
      { status: answer.status, header: answer.header, type: answer.type },
      { status: 200, header: type, type },
      path,
    );
    assert.ok(answer.start.startsWith(start), `${path}: ${answer.start}`);
  }
});
