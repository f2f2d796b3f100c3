// The support dialog's "E-posta gonder" link goes to the desktop's mail handler; the web view itself
// stays on the application's page. The handler is a stand-in that writes down the address it was
// given (lib/mail-handler.mjs).
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";

import { appOrigin } from "./lib/app.mjs";
import { registerMailHandler } from "./lib/mail-handler.mjs";
import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";
import { clickButton, clickLink } from "./lib/ui.mjs";

test('"E-posta gonder" in the support dialog hands the mailto: address to the desktop, not to the web view', async ({
  newProfile,
  startDriven,
}) => {
  const profile = await newProfile("support-mail");
  const received = registerMailHandler(profile);

  const app = await startDriven(profile);
  // A reload or a new page would lose this.
  await app.execute(`window.__e2eSamePage = true;`);
  await clickButton(app, "Destek");
  const card = await waitFor("the support dialog", () =>
    app.execute(`
      const card = document.querySelector('[role="dialog"] .support-modal-content .support-mail-card');
      return card && { address: card.querySelector("strong")?.textContent, href: card.querySelector("a")?.getAttribute("href") };`),
  );
  assert.ok(card.address, "the dialog shows the support address");
  assert.equal(card.href, `mailto:${card.address}`);

  await clickLink(app, "E-posta gonder");
  await waitFor("the mail handler to receive the address", () => existsSync(received), {
    timeoutMs: 15000,
  });
  assert.equal(readFileSync(received, "utf8"), card.href);

  const page = await app.execute(`
    return {
      href: location.href,
      samePage: window.__e2eSamePage === true,
      dialog: !!document.querySelector(".support-mail-card"),
      accessScreen: !!document.querySelector(".access-shell"),
    };`);
  assert.deepEqual(page, {
    href: `${appOrigin}/index.html`,
    samePage: true,
    dialog: true,
    accessScreen: true,
  });
  assert.deepEqual(
    await app.x11.visibleWindows(app.pid),
    [app.windowId],
    "the web view opened no window of its own",
  );
});
