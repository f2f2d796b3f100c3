// Saving a document through the real GTK save dialog, answered on the keyboard with xdotool.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from "node:fs";
import { basename, join } from "node:path";

import { run, waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";

/** Opens the save dialog from the page without awaiting it there; returns the dialog's window. */
async function openSaveDialog(app, x11, options) {
  await app.execute(
    `window.__e2eSave = { state: "pending" };
     window.__VITROVA_IPC__.invoke("plugin:dialog|save", { options: arguments[0] }).then(
       (value) => { window.__e2eSave = { state: "answered", value }; },
       (error) => { window.__e2eSave = { state: "failed", error: String(error) }; });`,
    options,
  );
  return waitFor("the save dialog to appear", async () => {
    const dialogs = (await x11.visibleWindows(app.pid)).filter((id) => id !== app.windowId);
    return dialogs[0] ?? null;
  });
}

function saveAnswer(app) {
  return waitFor("the save call to answer", async () => {
    const save = await app.execute("return window.__e2eSave;");
    return save.state === "pending" ? null : save;
  });
}

async function dialogClosed(app, x11, dialog) {
  await waitFor(
    "the save dialog to close",
    async () => !(await x11.visibleWindows(app.pid)).includes(dialog),
  );
}

test(
  "a document saved through the save dialog lands at the chosen path and can be replaced",
  async ({ app, x11, scratch }) => {
    const target = join(scratch, "Brosur (Moda) 2026.pdf");
    const dialog = await openSaveDialog(app, x11, {
      defaultPath: "brosur.pdf",
      filters: [{ name: "PDF", extensions: ["pdf"] }],
      title: "Brosuru kaydet",
    });
    assert.equal(
      await x11.windowName(dialog),
      "Brosuru kaydet",
      "the dialog carries the title it was given",
    );
    await x11.typeInto(dialog, { key: "ctrl+a" }, { type: target }, { key: "Return" });
    const save = await saveAnswer(app);
    assert.deepEqual(save, { state: "answered", value: target });
    await dialogClosed(app, x11, dialog);

    // Every byte value arrives unchanged.
    const bytes = Array.from({ length: 256 }, (_, index) => index);
    const written = await app.writeFile("plugin:fs|write_file", target, bytes);
    assert.deepEqual(written, { ok: true, value: null });
    assert.deepEqual([...readFileSync(target)], bytes);

    // The path stays writable for the rest of the run; a second write replaces the whole file.
    const text = "Ilan No;Baslik\nTLV-1;Kadıköy'de daire — çğıöşü\n";
    const replaced = await app.writeFile("plugin:fs|write_text_file", target, text);
    assert.deepEqual(replaced, { ok: true, value: null });
    assert.equal(readFileSync(target, "utf8"), text);
    assert.deepEqual(
      readdirSync(scratch),
      [basename(target)],
      "no temporary file is left beside the document",
    );
  },
  { shares: "window" },
);

test(
  "a cancelled save dialog answers null and nothing is written",
  async ({ app, x11, scratch }) => {
    const dialog = await openSaveDialog(app, x11, {
      defaultPath: "iptal-edilen.pdf",
      filters: [{ name: "PDF", extensions: ["pdf"] }],
      title: "Iptal",
    });
    await x11.typeInto(dialog, { key: "Escape" });
    assert.deepEqual(await saveAnswer(app), { state: "answered", value: null });
    await dialogClosed(app, x11, dialog);

    const found = await run("find", [app.profile.root, scratch, "-name", "iptal-edilen*"]);
    assert.equal(found.stdout.trim(), "", "no file of the suggested name exists anywhere");
    // Cancelling grants nothing: the suggested name is still not writable.
    const answer = await app.writeFile(
      "plugin:fs|write_file",
      join(scratch, "iptal-edilen.pdf"),
      "x",
    );
    assert.equal(answer.ok, false);
    assert.match(answer.error, /forbidden path/);
    assert.deepEqual(readdirSync(scratch), []);
  },
  { shares: "window" },
);

test("the save dialog starts in the documents folder, else in HOME, and then where the last one saved", async ({
  newProfile,
  startDriven,
  x11,
  scratch,
}) => {
  const cases = [
    [
      "documents",
      (profile) => {
        const documents = join(profile.home, "Belgeler");
        mkdirSync(documents);
        writeFileSync(
          join(profile.config, "user-dirs.dirs"),
          'XDG_DOCUMENTS_DIR="$HOME/Belgeler"\n',
        );
        return documents;
      },
    ],
    ["no-documents", (profile) => profile.home],
  ];
  for (const [label, arrange] of cases) {
    const profile = await newProfile(label);
    const startFolder = arrange(profile);
    const app = await startDriven(profile);

    // Accepted as suggested, the bare name lands in the folder the dialog opened in.
    const pdf = { filters: [{ name: "PDF", extensions: ["pdf"] }], title: "Brosuru kaydet" };
    let dialog = await openSaveDialog(app, x11, { ...pdf, defaultPath: "brosur.pdf" });
    await x11.typeInto(dialog, { key: "Return" });
    assert.deepEqual(await saveAnswer(app), {
      state: "answered",
      value: join(startFolder, "brosur.pdf"),
    });
    await dialogClosed(app, x11, dialog);
    if (label !== "documents") continue;

    const elsewhere = join(scratch, "Listeler");
    mkdirSync(elsewhere);
    dialog = await openSaveDialog(app, x11, { ...pdf, defaultPath: "satilik.pdf" });
    await x11.typeInto(
      dialog,
      { key: "ctrl+a" },
      { type: join(elsewhere, "satilik.pdf") },
      { key: "Return" },
    );
    assert.equal((await saveAnswer(app)).value, join(elsewhere, "satilik.pdf"));
    await dialogClosed(app, x11, dialog);

    dialog = await openSaveDialog(app, x11, {
      filters: [{ name: "Excel", extensions: ["xlsx"] }],
      defaultPath: "portfoy.xlsx",
    });
    await x11.typeInto(dialog, { key: "Return" });
    assert.equal(
      (await saveAnswer(app)).value,
      join(elsewhere, "portfoy.xlsx"),
      "the next dialog of the run opens where the last one saved",
    );
    await dialogClosed(app, x11, dialog);
  }
});
