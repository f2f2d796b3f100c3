// What a page can hold of the records' database: a few open databases whatever it loads, statements
// that end, and nothing of the page before once the view loads another.
import assert from "node:assert/strict";
import { readdirSync } from "node:fs";

import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";
import {
  createStatement,
  databaseUrl,
  insertStatement,
  insertValues,
  selectStatement,
  sampleRow,
  signedInStorage,
} from "./fixtures/records.mjs";

const mostOpen = 4;
const loads = 3000;
// Ten-row VALUES lists joined twelve times over: 10^12 rows, of kinds the authorizer allows.
const endlessQuery = `SELECT count(*) AS n FROM ${Array.from(
  { length: 12 },
  (_, index) => `(VALUES (1),(2),(3),(4),(5),(6),(7),(8),(9),(10)) AS v${index}`,
).join(", ")}`;

async function sql(app, command, args) {
  const answer = await app.invoke(command, args);
  assert.equal(answer.ok, true, `${command} ${args.query ?? ""}: ${answer.error}`);
  return answer.value;
}

/** The UI process's open descriptors and threads. */
function resources(pid) {
  return {
    descriptors: readdirSync(`/proc/${pid}/fd`).length,
    threads: readdirSync(`/proc/${pid}/task`).length,
  };
}

async function seedRecord(app) {
  const db = await sql(app, "plugin:sql|load", { db: databaseUrl });
  await sql(app, "plugin:sql|execute", { db, query: createStatement, values: [] });
  await sql(app, "plugin:sql|execute", { db, query: insertStatement, values: insertValues });
}

async function waitForRecordCount(app, timeoutMs) {
  let count = null;
  await waitFor(
    "the toolbar to count the stored record",
    async () => {
      count = await app.execute(
        `return document.querySelector(".app-toolbar .portfolio-count")?.textContent ?? null;`,
      );
      return count?.trim() === "1 ilan kayitli";
    },
    { timeoutMs },
  ).catch((error) => assert.fail(`${error.message}; the toolbar shows ${JSON.stringify(count)}`));
}

/** Loads `count` distinct names from the page, all at once; answers each refusal's text. */
function loadMany(app, first, count) {
  return app.executeAsync(
    `const [first, count, done] = arguments;
     const loads = [];
     for (let i = first; i < first + count; i += 1) {
       loads.push(window.__VITROVA_IPC__.invoke("plugin:sql|load", { db: "sqlite:flood-" + i + ".db" })
         .then(() => null, (error) => String(error)));
     }
     Promise.all(loads).then((answers) => done(answers.filter((answer) => answer !== null)));`,
    first,
    count,
  );
}

test("3,000 loads of distinct databases are refused past the limit, and descriptors and threads stay bounded", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("database-flood");
  const app = await startDriven(profile);
  await app.restartPage(signedInStorage());
  await seedRecord(app);
  const before = resources(app.pid);

  const refusals = [];
  for (let first = 0; first < loads; first += 500)
    refusals.push(...(await loadMany(app, first, 500)));
  const after = resources(app.pid);
  process.stderr.write(
    `database flood: ${loads} loads, ${refusals.length} refused; descriptors ${before.descriptors} before, ${after.descriptors} after; threads ${before.threads} before, ${after.threads} after\n`,
  );
  // The page's own database is open already: at most three of the new names got one.
  assert.ok(refusals.length >= loads - mostOpen, `only ${refusals.length} loads were refused`);
  for (const refusal of new Set(refusals)) {
    assert.equal(refusal, `too many open databases: at most ${mostOpen} at once; close one first`);
  }
  assert.ok(
    after.descriptors <= before.descriptors + 2 * mostOpen,
    JSON.stringify({ before, after }),
  );
  assert.ok(after.threads <= before.threads + mostOpen, JSON.stringify({ before, after }));

  // A large answer (a memory file handed to the page) and the records still work.
  const [{ big }] = await sql(app, "plugin:sql|select", {
    db: databaseUrl,
    query: "SELECT hex(zeroblob(1000000)) AS big",
    values: [],
  });
  assert.equal(big.length, 2000000);
  const rows = await sql(app, "plugin:sql|select", {
    db: databaseUrl,
    query: selectStatement,
    values: [sampleRow.id],
  });
  assert.deepEqual(rows, [sampleRow]);
  // A new page starts with none of them: it loads its records, and a new name opens.
  await app.restartPage();
  await waitForRecordCount(app, 15000);
  assert.equal((await app.invoke("plugin:sql|load", { db: "sqlite:flood-after.db" })).ok, true);
});

test("a reload ends the statement the page before it left running, and the new page reads its records at once", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("endless-then-reload");
  // Longer than the test: only the reload can end the statement in time.
  profile.env.VITROVA_TEST_STATEMENT_BUDGET_MS = "600000";
  const app = await startDriven(profile);
  // Stored before the page loads its records: a record stored while it loads them may come after.
  await seedRecord(app);
  await app.restartPage(signedInStorage());
  await waitForRecordCount(app, 15000);

  await app.execute(
    `window.__VITROVA_IPC__.invoke("plugin:sql|select", { db: arguments[0], query: arguments[1], values: [] });
     window.__e2eBeforeReload = true;`,
    databaseUrl,
    endlessQuery,
  );
  // Long enough for the statement to be under way on the database's thread.
  await new Promise((resolve) => setTimeout(resolve, 500));
  const reloadedAt = Date.now();
  await app.execute(`setTimeout(() => location.reload(), 0);`);
  await waitFor(
    "the reloaded page",
    () =>
      app
        .execute(
          `return !window.__e2eBeforeReload && document.readyState === "complete" && !!document.querySelector(".app-shell");`,
        )
        .catch(() => false),
    { timeoutMs: 30000, intervalMs: 200 },
  );
  await waitForRecordCount(app, 15000);
  const [{ total }] = await sql(app, "plugin:sql|select", {
    db: databaseUrl,
    query: "SELECT COUNT(*) AS total FROM properties",
    values: [],
  });
  assert.equal(total, 1);
  process.stderr.write(
    `endless statement, then reload: the record listed and read ${Date.now() - reloadedAt} ms after the reload\n`,
  );
});

test("an endless statement ends with the time budget's error and the database answers at once", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("endless-statement");
  profile.env.VITROVA_TEST_STATEMENT_BUDGET_MS = "2000";
  const app = await startDriven(profile);
  const db = await sql(app, "plugin:sql|load", { db: databaseUrl });
  // Well past the budget, short of the driver's script timeout: a statement that never ends fails
  // here rather than there.
  const answer = await app.executeAsync(
    `const [db, query, done] = arguments;
     const late = setTimeout(() => done({ ok: true, value: "still running after 15 s" }), 15000);
     window.__VITROVA_IPC__.invoke("plugin:sql|select", { db, query, values: [] }).then(
       (value) => { clearTimeout(late); done({ ok: true, value }); },
       (error) => { clearTimeout(late); done({ ok: false, error: String(error) }); });`,
    db,
    endlessQuery,
  );
  assert.deepEqual(answer, {
    ok: false,
    error: "the statement ran longer than 2 s and was stopped",
  });
  assert.deepEqual(
    await sql(app, "plugin:sql|select", { db, query: "SELECT 1 AS one", values: [] }),
    [{ one: 1 }],
  );
});
