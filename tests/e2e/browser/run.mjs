#!/usr/bin/env node
// Runs every *.test.mjs beside this file in Debian's Chromium against the built front end served on
// loopback. Each test gets a fresh browser context (empty web storage). Prints one line per test and
// writes {passed, failed} to the file named by --results.
import { mkdir, readdir, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { launchChromium, registeredTests } from "./harness.mjs";
import { startStaticServer } from "./static-server.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, "../../..");
const args = process.argv.slice(2);
const resultsFile = args.includes("--results") ? args[args.indexOf("--results") + 1] : null;
const only = args.includes("--grep") ? args[args.indexOf("--grep") + 1] : null;
const artifacts = join(root, "tests/e2e/artifacts");

for (const file of (await readdir(here)).filter((name) => name.endsWith(".test.mjs")).sort()) {
  await import(pathToFileURL(join(here, file)).href);
}

const { server, url } = await startStaticServer(join(root, "frontend/dist"));
const browser = await launchChromium();
await mkdir(join(artifacts, "screenshots"), { recursive: true });

let passed = 0;
let failed = 0;
for (const { name, fn, viewport } of registeredTests()) {
  if (only && !name.includes(only)) continue;
  const context = await browser.newContext({ viewport });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (error) => errors.push(error));
  try {
    await fn({ page, context, baseUrl: url, artifacts });
    if (errors.length > 0) throw errors[0];
    passed += 1;
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(
      `FAIL ${name}\n     ${String(error?.stack ?? error)
        .split("\n")
        .join("\n     ")}`,
    );
    await page
      .screenshot({ path: join(artifacts, `failure-${name.replace(/\W+/g, "-")}.png`) })
      .catch(() => {});
  } finally {
    await context.close();
  }
}

await browser.close();
server.close();
console.log(`browser: ${passed} passed, ${failed} failed`);
if (resultsFile) await writeFile(resultsFile, JSON.stringify({ passed, failed }));
process.exit(failed === 0 ? 0 : 1);
