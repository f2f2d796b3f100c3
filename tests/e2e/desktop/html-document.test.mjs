// The importer's HTML document written in pieces, in the application's own web view: the same
// document as DOMParser builds from the whole text, the same mode included.
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

import { documentDifferences, documents } from "../html-document-cases.mjs";
import { frontEndScript, reexport } from "./lib/front-end-script.mjs";
import { test } from "./lib/registry.mjs";

const frontend = join(dirname(fileURLToPath(import.meta.url)), "../../../frontend");

test("an HTML document written in pieces is the one DOMParser builds", async ({
  newProfile,
  startDriven,
}) => {
  const script = await frontEndScript(frontend, "__html", [
    reexport(["parseHtmlDocument"], join(frontend, "src/importer/html-document.ts")),
  ]);
  const app = await startDriven(await newProfile("html-document"));
  await app.execute(script);
  const differences = await app.executeAsync(
    `const [cases, done] = arguments;
     (${documentDifferences})(cases).then(done, (error) => done([String(error)]));`,
    documents,
  );
  assert.deepEqual(differences, []);
});
