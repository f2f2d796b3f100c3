// Memory of a process and everything it started, read from /proc: the proportional set size (PSS),
// which shares each shared page among the processes mapping it, so the figures of a tree add up.
// Other processes mapping the same libraries (another WebKit program running meanwhile) lower it, and
// the private part as well; the anonymous part (heaps, painted tiles) is what they do not move.
import { readdirSync, readFileSync } from "node:fs";

function statOf(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const close = stat.lastIndexOf(")");
  return {
    name: stat.slice(stat.indexOf("(") + 1, close),
    parent: Number(stat.slice(close + 2).split(" ")[1]),
  };
}

function memoryKiB(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  const field = (name) => {
    const line = new RegExp(`^${name}:\\s+(\\d+) kB$`, "m").exec(rollup);
    if (!line) throw new Error(`no ${name} line in /proc/${pid}/smaps_rollup`);
    return Number(line[1]);
  };
  return { pssKiB: field("Pss"), anonKiB: field("Pss_Anon") };
}

/** The process `pid` and all its descendants, each with its name, PSS and anonymous PSS in KiB. */
export function processTreeMemory(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const { parent } = statOf(entry);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // The process ended while we looked.
    }
  }
  const found = [];
  const pending = [pid];
  while (pending.length > 0) {
    const next = pending.pop();
    found.push({ pid: next, name: statOf(next).name, ...memoryKiB(next) });
    pending.push(...(children.get(next) ?? []));
  }
  return found;
}

/** The PSS and anonymous PSS of `processes` (from processTreeMemory) in MiB, and a line naming each. */
export function summariseMemory(processes) {
  const mib = (kib) => (kib / 1024).toFixed(1);
  const sum = (key) => processes.reduce((total, entry) => total + entry[key], 0);
  const parts = processes.map((entry) => `${entry.name} ${mib(entry.pssKiB)}`);
  return {
    pss: sum("pssKiB") / 1024,
    anonymous: sum("anonKiB") / 1024,
    text: `PSS ${mib(sum("pssKiB"))} MiB (${parts.join(", ")}); anonymous ${mib(sum("anonKiB"))} MiB`,
  };
}
