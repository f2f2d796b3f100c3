// Memory of a process and everything it started, read from /proc: the proportional set size (PSS),
// which shares each shared page among the processes mapping it, so the figures of a tree add up.
import { readdirSync, readFileSync } from "node:fs";

function statOf(pid) {
  const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
  const close = stat.lastIndexOf(")");
  return {
    name: stat.slice(stat.indexOf("(") + 1, close),
    parent: Number(stat.slice(close + 2).split(" ")[1]),
  };
}

function pssKiB(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  const line = /^Pss:\s+(\d+) kB$/m.exec(rollup);
  if (!line) throw new Error(`no Pss line in /proc/${pid}/smaps_rollup`);
  return Number(line[1]);
}

/** The process `pid` and all its descendants, each with its name and PSS in KiB. */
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
    found.push({ pid: next, name: statOf(next).name, pssKiB: pssKiB(next) });
    pending.push(...(children.get(next) ?? []));
  }
  return found;
}
