/** The one local account of the installation. */
export interface UserAccount {
  email: string;
  passwordHash: string;
  createdAt: string;
}

export const accountKey = "vitrova-user-account";
export const sessionKey = "vitrova-user-session";

export function loadAccount(): UserAccount | null {
  return null;
}

export function loadSessionEmail(): string {
  return "";
}

export function signOut(): void {
  localStorage.removeItem(sessionKey);
}
