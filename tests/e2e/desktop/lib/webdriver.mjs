// The few WebDriver commands the suite needs, spoken over HTTP to WebKitWebDriver.
import { createServer } from "node:net";
import { realpathSync } from "node:fs";

import { childrenRunning, GiveUp, isAlive, start, stop, waitFor } from "./processes.mjs";

/** A loopback port that was free a moment ago. */
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

class WebDriverError extends Error {}

// The key under which WebDriver hands out a reference to an element.
const elementKey = "element-6066-11e4-a52e-4f735466cecf";

/** Code points that stand for keys in a WebDriver key sequence. */
export const webDriverKeys = {
  backspace: "\uE003",
  enter: "\uE007",
  control: "\uE009",
};

async function request(base, method, path, body, timeoutMs = 30000) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const text = await response.text();
  let payload;
  try {
    payload = JSON.parse(text);
  } catch {
    throw new WebDriverError(`${method} ${path}: HTTP ${response.status}: ${text.slice(0, 500)}`);
  }
  const value = payload?.value;
  if (
    !response.ok ||
    (value && typeof value === "object" && "error" in value && response.status >= 400)
  ) {
    throw new WebDriverError(
      `${method} ${path}: ${value?.error ?? response.status}: ${value?.message ?? text}`,
    );
  }
  return value;
}

/**
 * Starts WebKitWebDriver with `env` (the browser it starts inherits it) and opens a session on
 * `binary`. Returns the session with the browser's process id; `end()` stops both. `wrap` may put a
 * command in front of the driver's (it must exec the driver in its own process).
 */
export async function openSession({
  binary,
  env,
  wrap = (command, args) => [command, args],
  scriptTimeoutMs = 20000,
}) {
  const port = await freePort();
  const [command, args] = wrap("WebKitWebDriver", [`--port=${port}`]);
  const driver = start(command, args, { env, name: "WebKitWebDriver" });
  const base = `http://127.0.0.1:${port}`;
  let sessionId = null;
  try {
    await waitFor("WebKitWebDriver to listen", async () => {
      if (driver.ended) throw new GiveUp(`WebKitWebDriver ended: ${driver.stderr}`);
      const status = await request(base, "GET", "/status", undefined, 1000);
      return status?.ready !== false;
    });
    const created = await request(base, "POST", "/session", {
      capabilities: {
        alwaysMatch: { "webkitgtk:browserOptions": { binary, args: [] } },
      },
    });
    sessionId = created.sessionId;
    await request(base, "POST", `/session/${sessionId}/timeouts`, { script: scriptTimeoutMs });
    const exe = realpathSync(binary);
    const [pid] = await waitFor("the browser process under WebKitWebDriver", () => {
      const found = childrenRunning(driver.child.pid, exe);
      return found.length > 0 ? found : null;
    });
    return new Session({ base, sessionId, driver, pid });
  } catch (error) {
    await stop(driver);
    throw new Error(
      `${error.message}${driver.stderr ? `\n     driver: ${driver.stderr.trim()}` : ""}`,
    );
  }
}

export class Session {
  constructor({ base, sessionId, driver, pid }) {
    this.base = base;
    this.id = sessionId;
    this.driver = driver;
    this.pid = pid;
  }

  command(method, path, body, timeoutMs) {
    return request(this.base, method, `/session/${this.id}${path}`, body, timeoutMs);
  }

  /** Runs a function body in the page; `args` are JSON values. */
  execute(script, ...args) {
    return this.command("POST", "/execute/sync", { script, args });
  }

  /** Runs a function body in the page that calls its last argument with the result. */
  executeAsync(script, ...args) {
    return this.command("POST", "/execute/async", { script, args });
  }

  /** Ids of the elements matching `value` (`using`: "css selector" or "xpath"), in document order. */
  async findElements(using, value) {
    const found = await this.command("POST", "/elements", { using, value });
    return found.map((reference) => reference[elementKey]);
  }

  /** Clicks the element as a pointer would, in its centre, after scrolling it into view. */
  clickElement(id) {
    return this.command("POST", `/element/${id}/click`, {});
  }

  /** Types `text` into the element through key events; the keys of `webDriverKeys` may be in it. */
  sendKeys(id, text) {
    return this.command("POST", `/element/${id}/value`, { text });
  }

  elementProperty(id, name) {
    return this.command("GET", `/element/${id}/property/${encodeURIComponent(name)}`);
  }

  navigate(url) {
    return this.command("POST", "/url", { url });
  }

  /** Runs later commands in the frame of element `id`, or in the top frame for null. */
  switchToFrame(id) {
    return this.command("POST", "/frame", { id: id === null ? null : { [elementKey]: id } });
  }

  /** The top frame's address as the driver has it. */
  currentUrl() {
    return this.command("GET", "/url");
  }

  windowRect() {
    return this.command("GET", "/window/rect");
  }

  browserAlive() {
    return isAlive(this.pid);
  }

  /** Deletes the session (the driver closes its browser) and stops the driver. */
  async end() {
    try {
      await this.command("DELETE", "", undefined, 5000);
    } catch {
      // The browser may be gone already; the driver is stopped below either way.
    }
    await stop(this.driver);
  }
}
