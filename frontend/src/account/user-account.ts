import { isAccountEmail, isValidEmail, normalizeEmail } from "./email-address";

/** The one local account of the installation. */
export interface UserAccount {
  email: string;
  passwordHash: string;
  createdAt: string;
}

export const accountKey = "vitrova-user-account";
export const sessionKey = "vitrova-user-session";

function readItem(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

function writeItem(key: string, value: string): boolean {
  try {
    localStorage.setItem(key, value);
    return true;
  } catch (error) {
    console.error("Oturum bilgisi kaydedilemedi:", error);
    return false;
  }
}

/**
 * The stored account, or null when nothing is stored, the text is not JSON, or the e-mail or the
 * verifier is missing, empty or unusable. The e-mail comes back normalised; nothing is written.
 */
export function loadAccount(): UserAccount | null {
  const raw = readItem(accountKey);
  if (raw === null) return null;
  let stored: unknown;
  try {
    stored = JSON.parse(raw);
  } catch {
    return null;
  }
  if (typeof stored !== "object" || stored === null) return null;
  const { email, passwordHash, createdAt } = stored as Record<string, unknown>;
  if (typeof email !== "string" || !email || !isValidEmail(email)) return null;
  if (typeof passwordHash !== "string" || !passwordHash) return null;
  return {
    email: normalizeEmail(email),
    passwordHash,
    createdAt: typeof createdAt === "string" ? createdAt : new Date().toISOString(),
  };
}

/**
 * The signed-in e-mail: the account's e-mail when the stored session names it (after normalising,
 * by today's rule or the earlier one), else the empty text. A session entry that does not match is
 * left where it is.
 */
export function loadSessionEmail(): string {
  const account = loadAccount();
  const session = readItem(sessionKey);
  if (!account || !session) return "";
  return isAccountEmail(session, account.email) ? account.email : "";
}

/** Writes the account as compact JSON; false (and a console line) when web storage refuses it. */
export function storeAccount(account: UserAccount): boolean {
  const { email, passwordHash, createdAt } = account;
  return writeItem(accountKey, JSON.stringify({ email, passwordHash, createdAt }));
}

/** Writes the signed-in e-mail as plain text; false (and a console line) when refused. */
export function storeSession(email: string): boolean {
  return writeItem(sessionKey, email);
}

export function clearStoredSession(): void {
  try {
    localStorage.removeItem(sessionKey);
  } catch (error) {
    console.error("Oturum kapatilamadi:", error);
  }
}
