import { buildValue } from "../settings/build-value";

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
 * The stored session, or null when it is missing, not JSON, or lacks a token, the e-mail or the
 * address. The role defaults to "viewer", the two expiry times to empty; other keys are dropped.
 */
export function loadApiSession(): SharedApiSession | null {
  try {
    const raw = localStorage.getItem(apiSessionKey);
    if (!raw) return null;
    const stored: unknown = JSON.parse(raw);
    if (typeof stored !== "object" || stored === null) return null;
    const item = stored as Record<string, unknown>;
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
  } catch {
    return null;
  }
}

/**
 * The session as web storage keeps it: the seven fields in order with both tokens left empty. No
 * protected store for the tokens is reachable from the page yet, and a token is never written in
 * clear, so the tokens live in memory only and the stored session is refused at the next start.
 */
export function storedApiSession(session: SharedApiSession): string {
  return JSON.stringify({
    apiUrl: session.apiUrl,
    accessToken: "",
    refreshToken: "",
    email: session.email,
    role: session.role,
    accessExpiresAt: session.accessExpiresAt,
    refreshExpiresAt: session.refreshExpiresAt,
  });
}

/** Writes the session in its stored form, or removes the key when no session is held. */
export function persistApiSession(session: SharedApiSession | null): void {
  if (session) localStorage.setItem(apiSessionKey, storedApiSession(session));
  else localStorage.removeItem(apiSessionKey);
}
