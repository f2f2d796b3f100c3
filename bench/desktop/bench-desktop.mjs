// The frame of a desktop bench: a desktop of its own (Xvfb, openbox, a session bus) and a scratch
// folder for the profiles, both gone afterwards; a failure to measure is said and sets the exit status.
import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { startDesktop } from "../../tests/e2e/desktop/lib/display.mjs";
import { killAll } from "../../tests/e2e/desktop/lib/processes.mjs";

/** Runs `measure({ scratch, desktop })`; `name` introduces the message when it cannot measure. */
export async function benchOnDesktop(name, measure) {
  try {
    const scratch =
      process.env.VITROVA_E2E_SCRATCH || (await mkdtemp(join(tmpdir(), "vitrova-bench-")));
    const desktop = await startDesktop(join(scratch, "desktop"));
    try {
      await measure({ scratch, desktop });
    } finally {
      await desktop.stop();
      if (!process.env.VITROVA_E2E_SCRATCH) await rm(scratch, { recursive: true, force: true });
    }
  } catch (error) {
    console.error(`${name}: could not measure: ${error.stack ?? error}`);
    killAll();
    process.exitCode = 1;
  }
}
