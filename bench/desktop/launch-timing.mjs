// Timing a desktop program from its start to a line it writes: the bench builds' programs write
// "<name> <event> ... <monotonic microseconds>" when the event has happened (the start-up probe, the
// bare window), and Node's process.hrtime reads CLOCK_MONOTONIC, as g_get_monotonic_time does.
import { start, stop } from "../../tests/e2e/desktop/lib/processes.mjs";

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

/** Raised when the program was not there within the time given: a miss, not a failure to measure. */
export class TimedOut extends Error {}

/**
 * Starts `path` with `env`; `at(pattern, timeoutMs)` resolves with the milliseconds from the start to
 * the first output line matching `pattern`, whose last group is the monotonic time in microseconds.
 */
export function launch(name, path, env) {
  const startedAt = process.hrtime.bigint();
  const entry = start(path, [], { stdio: ["ignore", "pipe", "pipe"], env, name });
  let text = "";
  const waiting = new Set();
  const check = () => {
    for (const waiter of waiting) {
      const line = waiter.pattern.exec(text);
      if (line) waiter.resolve(Number(BigInt(line.at(-1)) * 1000n - startedAt) / 1e6);
    }
  };
  entry.child.stdout.on("data", (chunk) => {
    text += chunk;
    check();
  });
  return {
    entry,
    pid: entry.child.pid,
    at(pattern, timeoutMs) {
      return new Promise((resolve, reject) => {
        const waiter = {
          pattern,
          resolve: (value) => {
            done();
            resolve(value);
          },
        };
        const timer = setTimeout(() => {
          done();
          reject(new TimedOut(`${name} did not write ${pattern} within ${timeoutMs / 1000} s`));
        }, timeoutMs);
        const done = () => {
          clearTimeout(timer);
          waiting.delete(waiter);
        };
        waiting.add(waiter);
        check();
        entry.exited.then(({ code, signal }) => {
          if (!waiting.has(waiter)) return;
          done();
          reject(new Error(`${name} ended (${code ?? signal}) before ${pattern}: ${entry.stderr}`));
        });
      });
    },
    /** Everything the program wrote on standard output so far. */
    get output() {
      return text;
    },
    get ended() {
      return entry.ended;
    },
    stop: () => stop(entry),
  };
}
