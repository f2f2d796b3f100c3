import { invokeForText } from "../ipc/invoke-for-text";
import { isDesktopShell } from "../ipc/is-desktop-shell";

/** Turns a session token into the form kept at rest and back; both reject with an error text. */
export interface TokenVault {
  protect(token: string): Promise<string>;
  unprotect(form: string): Promise<string>;
}

/** How the desktop shell's protected form begins: a stored token field so marked is not in clear. */
export const protectedTokenPrefix = "sealed-v1:";

export function isProtectedToken(field: string): boolean {
  return field.startsWith(protectedTokenPrefix);
}

/** The shell seals tokens under a key that the user's keyring holds; the key stays in the shell. */
export const shellTokenVault: TokenVault = {
  protect: (token) => invokeForText("protect_session_token", { token }),
  unprotect: (form) => invokeForText("unprotect_session_token", { token: form }),
};

/** The shell's vault inside the desktop shell; none in a browser, where tokens stay in memory. */
export function tokenVaultOfThisRun(): TokenVault | null {
  return isDesktopShell() ? shellTokenVault : null;
}
