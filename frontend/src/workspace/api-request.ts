import type { ApiAnswer } from "./api-answer";
import { isObject } from "../lib/is-object";
import { textOrEmpty } from "../lib/text-or-empty";
import { answerFailure, readAnswer } from "./api-answer";
import type { SharedApiSession } from "./api-session";
import { defaultApiBaseUrl, normalizeApiBase } from "./api-session";

export const authFailedMessage = "API oturumu olusturulamadi.";
export const refreshFailedMessage = "API oturumu yenilenemedi.";
export const noSessionMessage = "Once API kullanicisi ile giris yapin.";

/**
 * The one place that holds the session in force. Every request reads it when it is sent, and a
 * renewal replaces it there for every later request, those of operations already running included.
 */
export interface SessionSource {
  current(): SharedApiSession | null;
  /** Settles once the session stored at the last run has been read and put in force. */
  ready?(): Promise<void>;
  /** Puts `renewed` in force while `previous` still is: a sign-out or sign-in meanwhile wins. */
  replace(renewed: SharedApiSession, previous: SharedApiSession): void;
}

export interface ApiRequestOptions {
  method?: string;
  headers?: Record<string, string>;
  /** JSON text; sent with the header Content-Type "application/json". */
  body?: string;
}

/** The answer of an authorised request and the session that was used for it. */
export interface ApiResponse {
  response: Response;
  session: SharedApiSession;
}

/**
 * A new session from the answer of a sign-in, registration or renewal. Fails with the answer's
 * `error` or the fixed message when a token or the user's e-mail is missing; role defaults to
 * "viewer", `accessExpiresAt` falls back to `expiresAt`, both expiry times to empty.
 */
export function sessionFromAuthResponse(base: string, answer: unknown): SharedApiSession {
  const body = isObject(answer) ? answer : {};
  const user = isObject(body.user) ? body.user : {};
  const accessToken = textOrEmpty(body.accessToken);
  const refreshToken = textOrEmpty(body.refreshToken);
  const email = textOrEmpty(user.email);
  if (!accessToken || !refreshToken || !email) throw answerFailure(body, authFailedMessage);
  return {
    apiUrl: base,
    accessToken,
    refreshToken,
    email,
    role: textOrEmpty(user.role) || "viewer",
    accessExpiresAt: textOrEmpty(body.accessExpiresAt) || textOrEmpty(body.expiresAt),
    refreshExpiresAt: textOrEmpty(body.refreshExpiresAt),
  };
}

function postJson(url: string, value: unknown): Promise<Response> {
  return fetch(url, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(value),
  });
}

/** Signs in (`/auth/login`) or registers (`/auth/register`) at `base`; the password goes as typed. */
export async function apiAuthCall(
  base: string,
  path: "/auth/login" | "/auth/register",
  credentials: { email: string; password: string },
): Promise<SharedApiSession> {
  const url = normalizeApiBase(base);
  const answer: ApiAnswer = await readAnswer(
    await postJson(url + path, { email: credentials.email, password: credentials.password }),
  );
  if (!answer.ok) throw answerFailure(answer.body, authFailedMessage);
  return sessionFromAuthResponse(url, answer.body);
}

/** Exchanges the session's refresh token for a new session, which is put in force and returned. */
export async function refreshApiSession(
  source: SessionSource,
  session: SharedApiSession,
): Promise<SharedApiSession> {
  const base = normalizeApiBase(session.apiUrl);
  const answer = await readAnswer(
    await postJson(`${base}/auth/refresh`, { refreshToken: session.refreshToken }),
  );
  if (!answer.ok) throw answerFailure(answer.body, refreshFailedMessage);
  const renewed = sessionFromAuthResponse(base, answer.body);
  source.replace(renewed, session);
  return renewed;
}

function send(session: SharedApiSession, path: string, options: ApiRequestOptions) {
  const headers: Record<string, string> = { ...options.headers };
  if (options.body !== undefined) headers["Content-Type"] ??= "application/json";
  headers.Authorization = `Bearer ${session.accessToken}`;
  return fetch(normalizeApiBase(session.apiUrl) + path, {
    method: options.method ?? "GET",
    headers,
    body: options.body,
  });
}

/**
 * An authorised request to the session's own server. An answer 401 leads to one renewal and one
 * repetition, whose answer is taken whatever its status; no other status is judged here.
 */
export async function apiRequest(
  source: SessionSource,
  path: string,
  options: ApiRequestOptions = {},
): Promise<ApiResponse> {
  await source.ready?.();
  let session = source.current();
  if (!session) throw new Error(noSessionMessage);
  let response = await send(session, path, options);
  if (response.status === 401) {
    session = await refreshApiSession(source, session);
    response = await send(session, path, options);
  }
  return { response, session };
}

/** An authorised request whose answer is read by the wire rules. */
export async function apiCall(
  source: SessionSource,
  path: string,
  options: ApiRequestOptions = {},
): Promise<ApiAnswer> {
  const { response } = await apiRequest(source, path, options);
  return readAnswer(response);
}

/** Signs the session out on its server; every outcome, an unreachable server included, is ignored. */
export async function logoutApi(session: SharedApiSession): Promise<void> {
  const base = normalizeApiBase(session.apiUrl) || normalizeApiBase(defaultApiBaseUrl);
  try {
    await fetch(`${base}/auth/logout`, {
      method: "POST",
      headers: {
        Authorization: `Bearer ${session.accessToken}`,
        "x-refresh-token": session.refreshToken,
      },
    });
  } catch {
    // The session ends locally whatever the server does.
  }
}
