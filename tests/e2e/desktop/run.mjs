// Runs every *.test.mjs beside this file against the real executable on a desktop of its own: Xvfb,
// openbox and a session bus started here, WebKitWebDriver per started application, and fresh HOME
// and XDG folders per profile. Prints one line per test and writes {passed, failed} to --results.
import { mkdir, mkdtemp, readdir, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { existsSync } from "node:fs";

import { createProfile, startDirect, startDriven } from "./lib/app.mjs";
import { startDesktop } from "./lib/display.mjs";
import { killAll, run } from "./lib/processes.mjs";
import { registeredTests } from "./lib/registry.mjs";
import { X11 } from "./lib/x11.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, "../../..");
const args = process.argv.slice(2);
const option = (name) => (args.includes(name) ? args[args.indexOf(name) + 1] : null);
const resultsFile = option("--results");
const only = option("--grep");
const binary = resolve(
  option("--binary") ?? process.env.VITROVA_BINARY ?? join(root, "build/shell/vitrova"),
);
const artifacts = join(root, "tests/e2e/artifacts");

process.on("exit", killAll);
for (const signal of ["SIGINT", "SIGTERM", "SIGHUP"]) {
  process.on(signal, () => {
    killAll();
    process.exit(130);
  });
}

async function writeResults(passed, failed) {
  if (resultsFile) await writeFile(resultsFile, JSON.stringify({ passed, failed }));
}

if (!existsSync(binary)) {
  console.log(`FAIL desktop end-to-end: no executable at ${binary}`);
  await writeResults(0, 1);
  process.exit(1);
}

for (const file of (await readdir(here)).filter((name) => name.endsWith(".test.mjs")).sort()) {
  await import(pathToFileURL(join(here, file)).href);
}
const tests = registeredTests().filter(({ name }) => !only || name.includes(only));

// The wrapper `run` hands over a scratch folder and removes it; run directly, make one here.
const scratchRoot =
  process.env.VITROVA_E2E_SCRATCH ?? (await mkdtemp(join(tmpdir(), "vitrova-desktop-e2e-")));
const ownsScratch = !process.env.VITROVA_E2E_SCRATCH;
let desktop;
try {
  desktop = await startDesktop(join(scratchRoot, "desktop"));
} catch (error) {
  console.log(`FAIL desktop end-to-end: the test desktop did not start: ${error.message}`);
  await writeResults(0, 1);
  if (ownsScratch) await rm(scratchRoot, { recursive: true, force: true });
  process.exit(1);
}
const x11 = new X11({ ...process.env, DISPLAY: desktop.display });

let passed = 0;
let failed = 0;
let shared = null; // { key, app }

async function endShared() {
  if (shared) await shared.app.end().catch(() => {});
  shared = null;
}

for (const [index, { name, fn, shares, timeoutMs }] of tests.entries()) {
  if (shared && shared.key !== shares) await endShared();
  const scratch = join(scratchRoot, `test-${index}`);
  await mkdir(scratch, { recursive: true });
  const started = [];
  const context = {
    binary,
    desktop,
    x11,
    scratch,
    newProfile: (label) => createProfile(scratch, desktop, label),
    async startDriven(profile, options = {}) {
      const app = await startDriven({ binary, profile, x11, ...options });
      started.push(() => app.end());
      return app;
    },
    async startDirect(profile) {
      const app = await startDirect({ binary, profile, x11 });
      started.push(() => app.stop());
      return app;
    },
    app: null,
  };
  let timer;
  try {
    if (shares) {
      if (!shared) {
        // Not in the test's own scratch folder, which the test may inspect.
        const profile = await createProfile(scratchRoot, desktop, `shared-${shares}`);
        shared = { key: shares, app: await startDriven({ binary, profile, x11 }) };
      }
      context.app = shared.app;
    }
    const timeout = new Promise((_, reject) => {
      timer = setTimeout(
        () => reject(new Error(`test did not finish within ${timeoutMs} ms`)),
        timeoutMs,
      );
    });
    await Promise.race([fn(context), timeout]);
    passed += 1;
    console.log(`ok   ${name}`);
  } catch (error) {
    failed += 1;
    console.log(
      `FAIL ${name}\n     ${String(error?.stack ?? error)
        .split("\n")
        .join("\n     ")}`,
    );
    // The whole screen shows what a page screenshot cannot: dialogs and the window manager's view.
    await mkdir(artifacts, { recursive: true });
    const shot = join(artifacts, `desktop-failure-${name.replace(/\W+/g, "-")}.png`);
    await run("import", ["-display", desktop.display, "-window", "root", shot]);
    await endShared();
  } finally {
    clearTimeout(timer);
    for (const end of started.reverse()) await end().catch(() => {});
  }
}

await endShared();
await desktop.stop();
if (ownsScratch && !process.env.VITROVA_E2E_KEEP) {
  await rm(scratchRoot, { recursive: true, force: true });
}
console.log(`desktop: ${passed} passed, ${failed} failed`);
await writeResults(passed, failed);
process.exit(failed === 0 ? 0 : 1);
