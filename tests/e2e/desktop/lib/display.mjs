// The desktop the application runs on: an X server of its own (Xvfb on a display it picks itself),
// openbox as the window manager and a D-Bus session bus. Started once for the suite.
import { mkdir } from "node:fs/promises";
import { join } from "node:path";

import { GiveUp, run, start, stop, waitFor } from "./processes.mjs";

export const screenSize = { width: 1920, height: 1200 };

/** The environment every program of the suite starts from: the caller's, without its desktop. */
export function baseEnvironment() {
  const env = { ...process.env };
  for (const key of Object.keys(env)) {
    if (
      /^(DISPLAY|WAYLAND_DISPLAY|DBUS_SESSION_BUS_ADDRESS|WEBKIT_INSPECTOR_SERVER|XDG_|GTK_|GDK_)/.test(
        key,
      )
    ) {
      delete env[key];
    }
  }
  return {
    ...env,
    GSETTINGS_BACKEND: "memory",
    NO_AT_BRIDGE: "1",
    GDK_BACKEND: "x11",
    LANG: "C.UTF-8",
  };
}

function readDisplayNumber(xvfb) {
  return new Promise((resolve, reject) => {
    let text = "";
    xvfb.child.stdio[3].on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(Number(text.trim()));
    });
    xvfb.exited.then(() =>
      reject(new Error(`Xvfb ended before it chose a display: ${xvfb.stderr}`)),
    );
  });
}

/** The address a `dbus-daemon --print-address=1` writes on its first line. */
export function readBusAddress(bus) {
  return new Promise((resolve, reject) => {
    let text = "";
    bus.child.stdout.on("data", (chunk) => {
      text += chunk;
      if (text.includes("\n")) resolve(text.trim());
    });
    bus.exited.then(() =>
      reject(new Error(`dbus-daemon ended before it gave its address: ${bus.stderr}`)),
    );
  });
}

/** Starts Xvfb, openbox and a session bus; `home` is a scratch folder for openbox's own files. */
export async function startDesktop(home) {
  const started = [];
  try {
    const xvfb = start(
      "Xvfb",
      [
        "-displayfd",
        "3",
        "-screen",
        "0",
        `${screenSize.width}x${screenSize.height}x24`,
        "-nolisten",
        "tcp",
        "-noreset",
      ],
      { stdio: ["ignore", "ignore", "pipe", "pipe"], name: "Xvfb" },
    );
    started.push(xvfb);
    const display = `:${await readDisplayNumber(xvfb)}`;

    await mkdir(join(home, "runtime"), { recursive: true, mode: 0o700 });
    const env = {
      ...baseEnvironment(),
      DISPLAY: display,
      HOME: home,
      XDG_CONFIG_HOME: join(home, "config"),
      XDG_CACHE_HOME: join(home, "cache"),
      XDG_RUNTIME_DIR: join(home, "runtime"),
    };
    const bus = start("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
      stdio: ["ignore", "pipe", "pipe"],
      env,
      name: "dbus-daemon",
    });
    started.push(bus);
    const busAddress = await readBusAddress(bus);

    const openbox = start("openbox", ["--sm-disable"], {
      env: { ...env, DBUS_SESSION_BUS_ADDRESS: busAddress },
    });
    started.push(openbox);
    // openbox is ready once it has announced itself on the root window.
    await waitFor("openbox to manage the display", async () => {
      if (openbox.ended) throw new GiveUp(`openbox ended: ${openbox.stderr}`);
      const root = await run("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], { env });
      return /window id/.test(root.stdout);
    });

    return {
      display,
      busAddress,
      async stop() {
        for (const entry of started.reverse()) await stop(entry);
      },
    };
  } catch (error) {
    for (const entry of started.reverse()) await stop(entry);
    throw error;
  }
}
