// The application under test: its per-user folders (a profile), and starting it either through
// WebKitWebDriver (driven) or directly (to see how the process itself ends).
import { realpathSync } from "node:fs";
import { mkdir, mkdtemp } from "node:fs/promises";
import { join } from "node:path";

import { baseEnvironment } from "./display.mjs";
import { GiveUp, isAlive, start, stop, waitFor } from "./processes.mjs";
import { openSession } from "./webdriver.mjs";

export const appOrigin = "vitrova://localhost";
export const appIdentifier = "com.talvik.vitrova";
export const startTimeoutMs = 30000;

/** Fresh HOME and XDG folders under `parent`; `env` is what the application starts with. */
export async function createProfile(parent, desktop, name = "profile") {
  const root = await mkdtemp(join(parent, `${name}-`));
  const folders = {
    home: join(root, "home"),
    config: join(root, "config"),
    data: join(root, "data"),
    cache: join(root, "cache"),
    runtime: join(root, "runtime"),
  };
  for (const folder of Object.values(folders))
    await mkdir(folder, { recursive: true, mode: 0o700 });
  return {
    root,
    ...folders,
    /** The application's own folder, where the database lives. */
    appConfig: join(folders.config, appIdentifier),
    env: {
      ...baseEnvironment(),
      DISPLAY: desktop.display,
      DBUS_SESSION_BUS_ADDRESS: desktop.busAddress,
      HOME: folders.home,
      XDG_CONFIG_HOME: folders.config,
      XDG_DATA_HOME: folders.data,
      XDG_CACHE_HOME: folders.cache,
      XDG_RUNTIME_DIR: folders.runtime,
    },
  };
}

// Run as root, the application could write into a folder whatever its mode says. Leaving out the
// capabilities that override file permissions makes a read-only folder read-only to it as well.
function asPlainUser(command, args) {
  if (process.getuid?.() !== 0) return [command, args];
  return [
    "setpriv",
    ["--bounding-set=-dac_override,-dac_read_search,-fowner", "--inh-caps=-all", command, ...args],
  ];
}

/** The shell's page in the driven session: script calls, IPC calls and the window it lives in. */
export class DrivenApp {
  constructor({ session, profile, x11, windowId }) {
    this.session = session;
    this.profile = profile;
    this.x11 = x11;
    this.windowId = windowId;
    this.pid = session.pid;
  }

  execute(script, ...args) {
    return this.session.execute(script, ...args);
  }

  executeAsync(script, ...args) {
    return this.session.executeAsync(script, ...args);
  }

  /**
   * One call through the page's call layer. Settles with { ok: true, value } or
   * { ok: false, error, errorType } where errorType is "string" for the shell's plain error texts.
   */
  invoke(command, args = {}, options = {}) {
    return this.executeAsync(
      `const [command, args, options, done] = arguments;
       window.__VITROVA_IPC__.invoke(command, args, options).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error: typeof error === "string" ? error : String(error), errorType: typeof error }));`,
      command,
      args,
      options,
    );
  }

  /**
   * A file write: `content` (a text, sent as its UTF-8 bytes, or an array of byte values) goes as the
   * raw body, `path` in the percent-encoded header.
   */
  writeFile(command, path, content) {
    return this.executeAsync(
      `const [command, path, content, done] = arguments;
       const bytes = typeof content === "string" ? new TextEncoder().encode(content) : Uint8Array.from(content);
       window.__VITROVA_IPC__.invoke(command, bytes.buffer, { headers: { path: encodeURIComponent(path) } }).then(
         (value) => done({ ok: true, value: value === undefined ? null : value }),
         (error) => done({ ok: false, error: typeof error === "string" ? error : String(error), errorType: typeof error }));`,
      command,
      path,
      content,
    );
  }

  /** Puts web-storage entries in place and loads the start page again, so that it reads them. */
  async restartPage(storage = {}) {
    await this.execute(
      `for (const [key, value] of Object.entries(arguments[0])) localStorage.setItem(key, value);`,
      storage,
    );
    await this.session.navigate(`${appOrigin}/index.html`);
    await this.waitForFrontEnd();
  }

  /** Waits until the root component has rendered into the page. */
  async waitForFrontEnd(timeoutMs = startTimeoutMs) {
    await waitFor(
      "the front end to render",
      () =>
        this.execute(
          `return document.readyState === "complete" && !!document.querySelector(".app-shell");`,
        ),
      { timeoutMs, intervalMs: 200 },
    );
  }

  /** Closes the window as a user would (the window manager's close) and waits for the process to end. */
  async closeWindow(timeoutMs = 15000) {
    await this.x11.typeInto(this.windowId, { key: "alt+F4" });
    // A window that takes the close hides at once and stays hidden while web storage is written. On a
    // busy display the key can reach the window before the window manager has given it the focus, and
    // is lost: a user whose window stays sees that and presses again, which a window already closing
    // ignores.
    const hidden = async () =>
      !isAlive(this.pid) || !(await this.x11.visibleWindows(this.pid)).includes(this.windowId);
    try {
      await waitFor("the window to hide after its close", hidden, { timeoutMs: 5000 });
    } catch {
      process.stderr.write(
        "closeWindow: the window still showed 5 s after alt+F4; pressed again\n",
      );
      await this.x11.typeInto(this.windowId, { key: "alt+F4" });
    }
    await waitFor("the application to end after its window was closed", () => !isAlive(this.pid), {
      timeoutMs,
    });
    await this.session.end();
  }

  async end() {
    await this.session.end();
  }
}

async function mainWindowOf(x11, pid, alive) {
  return waitFor(
    "window Vitrova to appear",
    async () => {
      if (!alive()) throw new GiveUp("the application ended");
      for (const id of await x11.visibleWindows(pid)) {
        if ((await x11.windowName(id)) === "Vitrova") return id;
      }
      return null;
    },
    { timeoutMs: startTimeoutMs, intervalMs: 200 },
  );
}

/** Starts the application through WebKitWebDriver with the profile's folders. */
export async function startDriven({ binary, profile, x11, plainUser = false }) {
  // The driver passes its process limits on to the browser it starts.
  const session = await openSession({
    binary,
    env: profile.env,
    wrap: plainUser ? asPlainUser : undefined,
  });
  try {
    const windowId = await mainWindowOf(x11, session.pid, () => session.browserAlive());
    const app = new DrivenApp({ session, profile, x11, windowId });
    await app.waitForFrontEnd();
    return app;
  } catch (error) {
    await session.end();
    throw error;
  }
}

/** Starts the executable itself, without the driver; `exited` settles with its exit status. */
export async function startDirect({ binary, profile, x11 }) {
  const app = start(realpathSync(binary), [], { env: profile.env, name: "vitrova" });
  try {
    const windowId = await mainWindowOf(x11, app.child.pid, () => !app.ended);
    return {
      process: app,
      pid: app.child.pid,
      windowId,
      exited: app.exited,
      stop: () => stop(app),
    };
  } catch (error) {
    await stop(app);
    throw new Error(`${error.message}${app.stderr ? `\n     stderr: ${app.stderr.trim()}` : ""}`);
  }
}
