// How the process ends: started directly, without the driver, so that its exit status is ours to see.
import assert from "node:assert/strict";

import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";

test("closing the window ends the process with exit code 0", async ({
  newProfile,
  startDirect,
  x11,
}) => {
  const app = await startDirect(await newProfile("close"));
  // Let the page load first, so that the close meets a fully started application.
  await new Promise((resolve) => setTimeout(resolve, 1500));
  assert.equal(
    app.process.child.exitCode,
    null,
    `the application is still running: ${app.process.stderr}`,
  );
  await x11.typeInto(app.windowId, { key: "alt+F4" });
  const status = await waitFor("the process to end", () => Promise.race([app.exited, null]), {
    timeoutMs: 15000,
  });
  assert.deepEqual(
    { code: status.code, signal: status.signal },
    { code: 0, signal: null },
    app.process.stderr,
  );
});
