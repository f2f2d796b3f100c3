// Child processes of the suite. Each one leads a process group of its own, so that stopping it also
// stops what it started (WebKitWebDriver's browser and the browser's web processes). Every group is
// written to the file named by VITROVA_E2E_GROUPS as well: the `run` wrapper kills whatever is still
// listed there when this process ends, however it ends.
import { spawn } from "node:child_process";
import { readdirSync, readFileSync, readlinkSync, writeFileSync } from "node:fs";
import { setTimeout as sleep } from "node:timers/promises";

const groupsFile = process.env.VITROVA_E2E_GROUPS ?? null;
const running = new Set();

// The file always lists the groups still running, so that the wrapper never kills a reused id.
function listGroups() {
  if (!groupsFile) return;
  const pids = [...running].map((entry) => entry.child.pid);
  writeFileSync(groupsFile, pids.length > 0 ? `${pids.join("\n")}\n` : "");
}

/**
 * Starts a command in a process group of its own; `exited` settles with { code, signal }, `ended`
 * turns true at the same moment.
 */
export function start(command, args, options = {}) {
  const child = spawn(command, args, {
    stdio: options.stdio ?? ["ignore", "ignore", "pipe"],
    env: options.env ?? process.env,
    cwd: options.cwd,
    detached: true,
  });
  const entry = { child, name: options.name ?? command, stderr: "", ended: false };
  entry.exited = new Promise((resolve) => {
    child.once("exit", (code, signal) => {
      entry.ended = true;
      resolve({ code, signal });
    });
    child.once("error", (error) => {
      entry.ended = true;
      resolve({ code: null, signal: null, error });
    });
  });
  child.stderr?.on("data", (chunk) => {
    // Keep the tail only: it goes into the failure message of whatever waited for this process.
    entry.stderr = (entry.stderr + chunk.toString()).slice(-4000);
  });
  if (child.pid !== undefined) {
    running.add(entry);
    listGroups();
  }
  entry.exited.then(() => {
    // The leader is gone; what it left in its group is killed with it.
    if (child.pid !== undefined) signalGroup(child.pid, "SIGKILL");
    running.delete(entry);
    listGroups();
  });
  return entry;
}

function signalGroup(pid, signal) {
  try {
    process.kill(-pid, signal);
  } catch {
    // The group is already gone.
  }
}

/** Stops one started process and its group: TERM, then KILL after `graceMs`. */
export async function stop(entry, graceMs = 3000) {
  if (!entry?.child.pid) return;
  signalGroup(entry.child.pid, "SIGTERM");
  const done = await Promise.race([
    entry.exited.then(() => true),
    sleep(graceMs).then(() => false),
  ]);
  signalGroup(entry.child.pid, "SIGKILL");
  if (!done) await Promise.race([entry.exited, sleep(1000)]);
}

/** Last resort on the way out: no waiting, everything still running gets KILL. */
export function killAll() {
  for (const entry of running) if (entry.child.pid) signalGroup(entry.child.pid, "SIGKILL");
}

/** Runs a command to its end; resolves with { code, stdout, stderr }. Never rejects. */
export function run(command, args, options = {}) {
  return new Promise((resolve) => {
    const child = spawn(command, args, {
      env: options.env ?? process.env,
      stdio: ["ignore", "pipe", "pipe"],
    });
    let stdout = "";
    let stderr = "";
    child.stdout.on("data", (chunk) => (stdout += chunk));
    child.stderr.on("data", (chunk) => (stderr += chunk));
    const timer = setTimeout(() => child.kill("SIGKILL"), options.timeoutMs ?? 15000);
    child.once("error", (error) => {
      clearTimeout(timer);
      resolve({ code: null, stdout, stderr: String(error) });
    });
    child.once("close", (code) => {
      clearTimeout(timer);
      resolve({ code, stdout, stderr });
    });
  });
}

/** Thrown by a probe of `waitFor` when waiting longer cannot help (the process it waits on ended). */
export class GiveUp extends Error {}

/**
 * Polls `probe` until it returns something other than undefined/false/null and returns that value;
 * throws `what` (with the last probe error, if any) after `timeoutMs`.
 */
export async function waitFor(what, probe, { timeoutMs = 10000, intervalMs = 100 } = {}) {
  const deadline = Date.now() + timeoutMs;
  let lastError;
  for (;;) {
    try {
      const value = await probe();
      if (value !== undefined && value !== false && value !== null) return value;
    } catch (error) {
      if (error instanceof GiveUp) throw new Error(`gave up waiting for ${what}: ${error.message}`);
      lastError = error;
    }
    if (Date.now() > deadline) {
      const cause = lastError ? `: ${lastError.message ?? lastError}` : "";
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${cause}`);
    }
    await sleep(intervalMs);
  }
}

/** True while the process exists and is not a zombie (a child the driver has not reaped yet). */
export function isAlive(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    return stat.slice(stat.lastIndexOf(")") + 2, stat.lastIndexOf(")") + 3) !== "Z";
  } catch {
    return false;
  }
}

/** Processes whose parent is `pid` and whose executable is the file `exe` (a resolved path). */
export function childrenRunning(pid, exe) {
  const found = [];
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (parent === pid && readlinkSync(`/proc/${name}/exe`) === exe) found.push(Number(name));
    } catch {
      // The process ended while we looked.
    }
  }
  return found;
}
