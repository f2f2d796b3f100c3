// How the process ends: started directly, without the driver, so that its exit status is ours to see.
import assert from "node:assert/strict";
import { setTimeout as sleep } from "node:timers/promises";

import { test } from "./lib/registry.mjs";

test("closing the window ends the process with exit code 0", async ({
  newProfile,
  startDirect,
  x11,
}) => {
  const app = await startDirect(await newProfile("close"));
  // Let the page load first, so that the close meets a fully started application.
  await sleep(1500);
  assert.equal(app.process.ended, false, `the application ended by itself: ${app.process.stderr}`);
  await x11.typeInto(app.windowId, { key: "alt+F4" });
  const status = await Promise.race([
    app.exited,
    sleep(15000, "still running 15 s after the close"),
  ]);
  assert.deepEqual(
    { code: status.code, signal: status.signal },
    { code: 0, signal: null },
    `${typeof status === "string" ? status : "exit status"}; stderr: ${app.process.stderr}`,
  );
});
