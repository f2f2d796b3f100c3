// The records tab in the real window: a record typed into the form and saved is in vitrova.db and in
// the list after a restart, and its gallery takes window main into full screen and back out.
import assert from "node:assert/strict";

import { databaseUrl, signedInStorage } from "./fixtures/records.mjs";
import { screenSize } from "./lib/display.mjs";
import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";
import { clickButton, fill } from "./lib/ui.mjs";

const fullscreenAtom = "_NET_WM_STATE_FULLSCREEN";

async function windowState(app) {
  return {
    fullscreen: (await app.x11.wmState(app.windowId)).includes(fullscreenAtom),
    ...(await app.x11.geometry(app.windowId)),
  };
}

/**
 * Clicks the button as a user would after scrolling to it. The page scrolls smoothly, and the driver
 * would click before a smooth scroll to the button had ended, so the button is brought to the middle
 * of the window at once first.
 */
async function press(app, label) {
  await app.execute(
    `const button = [...document.querySelectorAll("button")].find(
       (candidate) => candidate.textContent.trim() === arguments[0]);
     button?.scrollIntoView({ block: "center", behavior: "instant" });`,
    label,
  );
  await clickButton(app, label);
}

function cardTitles(app) {
  return app.execute(
    `return [...document.querySelectorAll(".listing-card h3")].map((title) => title.textContent);`,
  );
}

test("a record saved from the form opens its gallery in full screen and is there after a restart", async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("records");
  const first = await startDriven(profile);
  await first.restartPage(signedInStorage());
  const signedInAt = Date.now();
  await waitFor("the start-up load to finish", () =>
    first.execute(
      `const save = [...document.querySelectorAll("button")].find((b) => b.textContent === "Kaydi ekle");
       return !!save && !save.disabled;`,
    ),
  );

  await fill(first, "Ilan no", "MAS-2026-7");
  await fill(first, "Baslik", "Kadıköy'de bahçeli daire");
  await fill(first, "Fiyat", "9.750.000 TL");
  await fill(first, "Sehir", "İstanbul");
  await fill(first, "Ilce", "Kadıköy");
  await press(first, "Kaydi ekle");
  await waitFor("the saved record's card", async () =>
    (await cardTitles(first)).includes("Kadıköy'de bahçeli daire"),
  );

  // The gallery is the presentation mode: opening it asks for full screen, closing it leaves it.
  await press(first, "Galeri");
  await waitFor("window main in full screen", async () => {
    const state = await windowState(first);
    return (
      state.fullscreen && state.width === screenSize.width && state.height === screenSize.height
    );
  });
  assert.equal(
    await first.execute(`return !!document.querySelector(".gallery-modal");`),
    true,
    "the gallery is open",
  );
  await press(first, "Kapat");
  await waitFor("the window to leave full screen", async () => {
    const state = await windowState(first);
    return !state.fullscreen && state.width === 1480 && state.height === 940;
  });
  assert.equal(await first.execute(`return !!document.querySelector(".gallery-modal");`), false);

  // The web view writes web storage (the sign-in) to disk a moment after the page set it.
  await new Promise((resolve) => setTimeout(resolve, Math.max(0, signedInAt + 2000 - Date.now())));
  await first.closeWindow();

  const second = await startDriven(profile);
  await waitFor("the stored record's card after the restart", async () =>
    (await cardTitles(second)).includes("Kadıköy'de bahçeli daire"),
  );
  const db = await second.invoke("plugin:sql|load", { db: databaseUrl });
  assert.equal(db.ok, true, db.error);
  const rows = await second.invoke("plugin:sql|select", {
    db: db.value,
    query: "SELECT listing_no, title, price, city, district, status, updated_at FROM properties",
    values: [],
  });
  assert.equal(rows.ok, true, rows.error);
  assert.deepEqual(rows.value, [
    {
      listing_no: "MAS-2026-7",
      title: "Kadıköy'de bahçeli daire",
      price: "9.750.000 TL",
      city: "İstanbul",
      district: "Kadıköy",
      status: "Satilik",
      updated_at: null,
    },
  ]);
});
