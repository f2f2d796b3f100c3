import { shellMarker } from "./shell-globals";

/** True only when the shell's read-only marker reads true; any failure to read it means a browser. */
export function isDesktopShell(): boolean {
  try {
    return shellMarker() === true;
  } catch {
    return false;
  }
}
