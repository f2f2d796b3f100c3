import { callLayerGlobal, shellMarkerGlobal } from "./call-protocol";
import type { CallArgs, CallOptions } from "./commands";

/** What the desktop shell's start script puts on the page before any page script runs. */
export interface ShellIpc {
  invoke(command: string, args?: CallArgs, options?: CallOptions): Promise<unknown>;
}

export interface ShellWindow {
  [shellMarkerGlobal]?: unknown;
  [callLayerGlobal]?: ShellIpc;
}

function shellWindow(): ShellWindow {
  return globalThis as unknown as ShellWindow;
}

/** The shell's marker as the page holds it; reading it may throw where a page replaced it badly. */
export function shellMarker(): unknown {
  return shellWindow()[shellMarkerGlobal];
}

/** The call layer's object, absent outside the desktop shell. */
export function shellIpc(): ShellIpc | undefined {
  return shellWindow()[callLayerGlobal];
}
