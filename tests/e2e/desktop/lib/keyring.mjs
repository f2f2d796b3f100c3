// A session bus of a profile's own, with or without the user's keyring on it: an unlocked
// gnome-keyring daemon that keeps its files in the profile's data folder, or a bus that starts no
// service at all, where no Secret Service can be reached.
import { writeFile } from "node:fs/promises";
import { join } from "node:path";

import { readBusAddress } from "./display.mjs";
import { GiveUp, run, start, stop, waitFor } from "./processes.mjs";

// A session bus that activates nothing: no service file is looked up.
const bareBusConfig = (
  runtime,
) => `<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=${runtime}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
`;

/**
 * Starts a bus for `profile` and points the profile's DBUS_SESSION_BUS_ADDRESS at it. With
 * `keyring: true` an unlocked keyring daemon serves the Secret Service there. Resolves with stop().
 */
export async function startProfileBus(profile, { keyring }) {
  const started = [];
  const stopAll = async () => {
    for (const entry of started.reverse()) await stop(entry);
  };
  try {
    const env = { ...profile.env };
    delete env.DBUS_SESSION_BUS_ADDRESS;
    let args = ["--session", "--nofork", "--print-address=1"];
    if (!keyring) {
      const config = join(profile.root, "bare-bus.conf");
      await writeFile(config, bareBusConfig(profile.runtime));
      args = ["--config-file", config, "--nofork", "--print-address=1"];
    }
    const bus = start("dbus-daemon", args, {
      stdio: ["ignore", "pipe", "pipe"],
      env,
      name: "dbus-daemon",
    });
    started.push(bus);
    const address = await readBusAddress(bus);
    const busEnv = { ...env, DBUS_SESSION_BUS_ADDRESS: address };

    if (keyring) {
      const daemon = start(
        "gnome-keyring-daemon",
        ["--foreground", "--unlock", "--components=secrets"],
        { stdio: ["pipe", "ignore", "pipe"], env: busEnv, name: "gnome-keyring-daemon" },
      );
      started.push(daemon);
      daemon.child.stdin.end("keyring-password");
      await waitFor("the keyring daemon on the profile's bus", async () => {
        if (daemon.ended) throw new GiveUp(`gnome-keyring-daemon ended: ${daemon.stderr}`);
        const owner = await run(
          "dbus-send",
          [
            "--session",
            "--print-reply",
            "--dest=org.freedesktop.DBus",
            "/",
            "org.freedesktop.DBus.NameHasOwner",
            "string:org.freedesktop.secrets",
          ],
          { env: busEnv },
        );
        return owner.stdout.includes("boolean true");
      });
    }

    profile.env.DBUS_SESSION_BUS_ADDRESS = address;
    return { address, stop: stopAll };
  } catch (error) {
    await stopAll();
    throw error;
  }
}
