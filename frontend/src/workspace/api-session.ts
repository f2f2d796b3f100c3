import { buildValue } from "../lib/build-value";
import { isObject } from "../lib/is-object";
import { readStoredJson } from "../lib/stored-json";
import type { TokenVault } from "./token-vault";
import { isProtectedToken } from "./token-vault";

/** The session held with the shared workspace server. */
export interface SharedApiSession {
  apiUrl: string;
  accessToken: string;
  refreshToken: string;
  email: string;
  role: string;
  accessExpiresAt: string;
  refreshExpiresAt: string;
}

/** One entry of the administrators' user list. */
export interface ApiUser {
  id: string;
  email: string;
  role: string;
  createdAt: string;
}

/** The three roles the server knows, in the order the role drop-down offers them. */
export const apiRoles = ["viewer", "editor", "admin"] as const;

export const apiSessionKey = "vitrova-shared-api-session";
/** The server's base address: plain HTTP on loopback, fixed at build time. */
export const defaultApiBaseUrl = buildValue(
  import.meta.env.VITE_SHARED_API_BASE_URL,
  "http://127.0.0.1:4010",
);

/** A base address without surrounding white space and without any trailing "/". */
export function normalizeApiBase(base: string): string {
  return base.trim().replace(/\/+$/, "");
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** True when a session with a non-empty access token is in force, so records also go to the server. */
export function hasApiAccess(session: SharedApiSession | null): session is SharedApiSession {
  return Boolean(session?.accessToken);
}

/**
 * The stored object as it lies in web storage, tokens in whatever form they were written; null when
 * it is missing, not JSON, or lacks a token, the e-mail or the address. The role defaults to
 * "viewer", the two expiry times to empty; other keys are dropped.
 */
export function readStoredApiSession(): SharedApiSession | null {
  const item = readStoredJson(apiSessionKey);
  if (!isObject(item)) return null;
  const session: SharedApiSession = {
    apiUrl: text(item.apiUrl),
    accessToken: text(item.accessToken),
    refreshToken: text(item.refreshToken),
    email: text(item.email),
    role: text(item.role) || "viewer",
    accessExpiresAt: text(item.accessExpiresAt),
    refreshExpiresAt: text(item.refreshExpiresAt),
  };
  if (!session.apiUrl || !session.accessToken || !session.refreshToken || !session.email)
    return null;
  return session;
}

async function tokenInClear(field: string, vault: TokenVault | null): Promise<string> {
  if (!isProtectedToken(field)) return field;
  if (!vault) throw new Error("no vault to open a protected token");
  return vault.unprotect(field);
}

/**
 * The stored session with both tokens in clear, or null as for `readStoredApiSession`. Protected
 * token fields are opened through `vault`; one that does not open (keyring reset, another user's
 * copy, no vault in a browser) makes the whole session null. Tokens stored in clear are taken.
 */
export async function loadApiSession(vault: TokenVault | null): Promise<SharedApiSession | null> {
  const stored = readStoredApiSession();
  if (!stored) return null;
  try {
    const [accessToken, refreshToken] = await Promise.all([
      tokenInClear(stored.accessToken, vault),
      tokenInClear(stored.refreshToken, vault),
    ]);
    if (!accessToken || !refreshToken) return null;
    return { ...stored, accessToken, refreshToken };
  } catch {
    return null;
  }
}

/** The session as web storage keeps it: the seven fields in order, the tokens as given. */
export function storedApiSession(
  session: SharedApiSession,
  tokens: { accessToken: string; refreshToken: string },
): string {
  return JSON.stringify({
    apiUrl: session.apiUrl,
    accessToken: tokens.accessToken,
    refreshToken: tokens.refreshToken,
    email: session.email,
    role: session.role,
    accessExpiresAt: session.accessExpiresAt,
    refreshExpiresAt: session.refreshExpiresAt,
  });
}

/**
 * The stored form of `session` with both tokens protected through `vault`, and whether they are
 * kept. Without a vault, or when it refuses either token, both token fields are left empty (a token
 * is never written in clear), so the stored session is refused at the next start.
 */
export async function protectedApiSession(
  session: SharedApiSession,
  vault: TokenVault | null,
): Promise<{ text: string; kept: boolean; failure?: unknown }> {
  const empty = { accessToken: "", refreshToken: "" };
  if (!vault) return { text: storedApiSession(session, empty), kept: false };
  try {
    const [accessToken, refreshToken] = await Promise.all([
      vault.protect(session.accessToken),
      vault.protect(session.refreshToken),
    ]);
    if (!isProtectedToken(accessToken) || !isProtectedToken(refreshToken))
      throw new Error("the vault gave no protected form");
    return { text: storedApiSession(session, { accessToken, refreshToken }), kept: true };
  } catch (failure) {
    return { text: storedApiSession(session, empty), kept: false, failure };
  }
}
