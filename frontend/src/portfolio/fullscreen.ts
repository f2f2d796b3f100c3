import { invoke } from "../ipc/invoke";
import { isDesktopShell } from "../ipc/is-desktop-shell";

/**
 * Switches window "main" into or out of full screen inside the desktop shell; in a browser nothing
 * is asked. A refusal is only logged after `logPrefix`: the gallery does not depend on it.
 */
export async function setMainFullscreen(value: boolean, logPrefix: string): Promise<void> {
  if (!isDesktopShell()) return;
  try {
    await invoke("plugin:window|set_fullscreen", { label: "main", value });
  } catch (error) {
    console.error(logPrefix, error);
  }
}
