// What the suite sees and does on the X display, through xdotool and xprop.
import { run } from "./processes.mjs";

export class X11 {
  constructor(env) {
    this.env = env;
  }

  async tool(args) {
    const result = await run("xdotool", args, { env: this.env });
    return result;
  }

  async property(id, name) {
    const args = id === "root" ? ["-root", name] : ["-id", String(id), name];
    const { stdout } = await run("xprop", args, { env: this.env });
    // "NAME(TYPE) = value", or "NAME(WINDOW): window id # 0x1, 0x2"; "NAME:  not found." when unset.
    const match = /^[^(\s]+\([^)]*\)(?: =|:)\s*([\s\S]*)$/.exec(stdout.trim());
    return match ? match[1].trim() : null;
  }

  /**
   * The top-level windows the window manager manages, optionally only those of one process. (xdotool's
   * own --pid search also returns the window manager's frame windows, which carry no process id.)
   */
  async visibleWindows(pid) {
    const list = await this.property("root", "_NET_CLIENT_LIST");
    const ids = (list ?? "")
      .split(",")
      .map((text) => Number.parseInt(text.replace(/^.*#/, "").trim(), 16))
      .filter(Boolean);
    if (pid === undefined) return ids;
    const owned = [];
    for (const id of ids)
      if (Number(await this.property(id, "_NET_WM_PID")) === pid) owned.push(id);
    return owned;
  }

  async windowName(id) {
    const { stdout } = await this.tool(["getwindowname", String(id)]);
    return stdout.replace(/\n$/, "");
  }

  /** { x, y, width, height } of the window as the X server has it. */
  async geometry(id) {
    const { stdout } = await this.tool(["getwindowgeometry", "--shell", String(id)]);
    const value = (key) => Number(new RegExp(`^${key}=(-?\\d+)$`, "m").exec(stdout)?.[1]);
    return { x: value("X"), y: value("Y"), width: value("WIDTH"), height: value("HEIGHT") };
  }

  /** The atoms of _NET_WM_STATE that the window manager has set on the window. */
  async wmState(id) {
    const state = await this.property(id, "_NET_WM_STATE");
    return state ? state.split(",").map((atom) => atom.trim()) : [];
  }

  /** Gives the window the keyboard focus and types into it as a user would. */
  async typeInto(id, ...steps) {
    const focus = await this.tool(["windowactivate", "--sync", String(id)]);
    if (focus.code !== 0) await this.tool(["windowfocus", "--sync", String(id)]);
    for (const step of steps) {
      const result =
        step.type !== undefined
          ? await this.tool(["type", "--delay", "5", step.type])
          : await this.tool(["key", "--clearmodifiers", step.key]);
      if (result.code !== 0)
        throw new Error(`xdotool ${JSON.stringify(step)} failed: ${result.stderr}`);
    }
  }
}
