// A stand-in for the desktop's mail program: registered in a profile's own XDG folders as the default
// for mailto: addresses, it writes down the address it was given.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const handlerName = "vitrova-e2e-mail.desktop";

/** Makes a recording mail handler the profile's default for mailto:; returns the file it writes. */
export function registerMailHandler(profile) {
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
