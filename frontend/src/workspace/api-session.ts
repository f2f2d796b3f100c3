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

export const apiSessionKey = "vitrova-shared-api-session";
/** The server's base address: plain HTTP on loopback, fixed at build time. */
export const defaultApiBaseUrl = "http://127.0.0.1:4010";

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/** The stored session, or null when it is missing, not JSON, or lacks a token, the e-mail or the address. */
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

/** Writes the session in its stored form, or removes the key when no session is held. */
export function persistApiSession(session: SharedApiSession | null): void {
  if (session) localStorage.setItem(apiSessionKey, JSON.stringify(session));
  else localStorage.removeItem(apiSessionKey);
}
