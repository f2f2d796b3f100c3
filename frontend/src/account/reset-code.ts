import { invoke } from "../ipc/invoke";
import { isDesktopShell } from "../ipc/is-desktop-shell";

// Three capital letters, five capital letters, four digits: anything else can never be the code.
const resetCodeShape = /^[A-Z]{3}-[A-Z]{5}-[0-9]{4}$/;

/**
 * True when the typed code, without surrounding blanks, is the installation's reset code (letter
 * case counts). The code lives with the desktop shell, which compares it; outside the shell, or
 * when the shell cannot answer, no code is accepted.
 */
export async function checkResetCode(typed: string): Promise<boolean> {
  const code = typed.trim();
  if (!resetCodeShape.test(code) || !isDesktopShell()) return false;
  try {
    return (await invoke("verify_reset_code", { code })) === true;
  } catch (error) {
    console.error("Reset kodu dogrulanamadi:", error);
    return false;
  }
}
