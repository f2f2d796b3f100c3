import type { CallArgs, CallOptions } from "./commands";

/** What the desktop shell's start script puts on the page before any page script runs. */
export interface ShellIpc {
  invoke(command: string, args?: CallArgs, options?: CallOptions): Promise<unknown>;
}

export interface ShellWindow {
  __VITROVA_SHELL__?: unknown;
  __VITROVA_IPC__?: ShellIpc;
}

export function shellWindow(): ShellWindow {
  return globalThis as unknown as ShellWindow;
}
