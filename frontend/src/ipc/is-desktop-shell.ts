import { shellWindow } from "./shell-globals";

/** True only when the shell's read-only marker reads true; any failure to read it means a browser. */
export function isDesktopShell(): boolean {
  try {
    return shellWindow().__VITROVA_SHELL__ === true;
  } catch {
    return false;
  }
}
