// The support dialog's "E-posta gonder" link goes to the desktop's mail handler; the web view itself
// stays on the application's page. The handler is a stand-in registered in the profile's own XDG
// folders as the default for mailto: addresses, which writes down the address it was given.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

import { appOrigin } from "./lib/app.mjs";
import { waitFor } from "./lib/processes.mjs";
import { test } from "./lib/registry.mjs";
import { clickButton, clickLink } from "./lib/ui.mjs";

const handlerName = "vitrova-e2e-mail.desktop";

/** Makes a recording mail handler the profile's default for mailto:; returns the file it writes. */
function registerMailHandler(profile) {
  const received = join(profile.root, "mail-handler-received");
  const script = join(profile.root, "mail-handler");
  assert.doesNotMatch(script, /[\s"'\\$`%]/, "the handler's path needs no quoting in Exec");
  writeFileSync(
    script,
    `#!/bin/sh\nprintf '%s' "$1" > "${received}.part" && mv "${received}.part" "${received}"\n`,
    { mode: 0o755 },
  );
  const applications = join(profile.data, "applications");
  mkdirSync(applications, { recursive: true });
  writeFileSync(
    join(applications, handlerName),
    [
      "[Desktop Entry]",
      "Type=Application",
      "Name=Recording mail handler",
      `Exec=${script} %u`,
      "MimeType=x-scheme-handler/mailto;",
      "NoDisplay=true",
      "",
    ].join("\n"),
  );
  writeFileSync(
    join(profile.config, "mimeapps.list"),
    `[Default Applications]\nx-scheme-handler/mailto=${handlerName}\n`,
  );
  return received;
}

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
