// What one answer may cost the application: its rows are written into the answer's text as they are
// read, so the UI process grows by no more than about twice that text, and an answer past its limit
// is an error answer before its memory is spent.
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";

import { test } from "./lib/registry.mjs";

const db = "sqlite:vitrova.db";
const answerLimit = 1_400_000_000;

function status(pid, field) {
  const line = readFileSync(`/proc/${pid}/status`, "utf8")
    .split("\n")
    .find((entry) => entry.startsWith(`${field}:`));
  return Number(line.split(/\s+/)[1]) * 1024;
}

/**
 * Runs one select in the page and gives its outcome (without the rows themselves, which would
 * cross WebDriver) and how far the UI process's resident memory rose above where it stood.
 */
async function measuredSelect(app, query) {
  writeFileSync(`/proc/${app.pid}/clear_refs`, "5"); // the peak starts again from now
  const before = status(app.pid, "VmRSS");
  const outcome = await app.executeAsync(
    `const [query, done] = arguments;
     window.__VITROVA_IPC__.invoke("plugin:sql|select", { db: "${db}", query, values: [] }).then(
       (rows) => done({ ok: true, length: rows[0].v.length }),
       (error) => done({ ok: false, error: String(error) }));`,
    query,
  );
  return { ...outcome, growth: status(app.pid, "VmHWM") - before };
}

const mb = (bytes) => `${(bytes / 1e6).toFixed(0)} MB`;

test("a large value costs the UI process at most twice its answer's text, and one past the limit is refused", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("answer-limits");
  const app = await startDriven(profile);
  assert.equal((await app.invoke("plugin:sql|load", { db })).ok, true);

  // [{"v":[0,0,…]}] and [{"v":"\u0001…"}]: the size of each answer's text.
  const cases = [
    { query: "SELECT zeroblob(20000000) AS v", length: 20_000_000, text: 2 * 20_000_000 + 9 },
    { query: "SELECT randomblob(10000000) AS v", length: 10_000_000, text: 3.57 * 10_000_000 },
    {
      query: "SELECT printf('%.*c', 5000000, char(1)) AS v",
      length: 5_000_000,
      text: 6 * 5_000_000 + 10,
    },
  ];
  for (const { query, length, text } of cases) {
    const outcome = await measuredSelect(app, query);
    assert.equal(outcome.ok, true, `${query}: ${outcome.error}`);
    assert.equal(outcome.length, length, query);
    console.log(`     ${query}: the UI process grew ${mb(outcome.growth)} for ${mb(text)} of text`);
    assert.ok(
      outcome.growth <= 2 * text,
      `${query}: the UI process grew ${mb(outcome.growth)} for an answer of ${mb(text)}`,
    );
  }

  // About 2 GB of text: refused once measured, never written. SQLite itself still makes the value.
  const refused = await measuredSelect(app, "SELECT zeroblob(999999999) AS v");
  assert.equal(refused.ok, false);
  assert.equal(
    refused.error,
    `the answer would be larger than ${answerLimit} bytes, the most one answer may hold`,
  );
  console.log(`     zeroblob(999999999): refused, the UI process grew ${mb(refused.growth)}`);
  assert.ok(refused.growth < 1.2e9, `grew ${mb(refused.growth)}`);

  // The database answers at once.
  const after = await app.invoke("plugin:sql|select", { db, query: "SELECT 1 AS one", values: [] });
  assert.deepEqual(after, { ok: true, value: [{ one: 1 }] });
});
