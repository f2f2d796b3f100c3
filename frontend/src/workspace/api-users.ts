import { isObject } from "../lib/is-object";
import { answerFailure, expectOk } from "./api-answer";
import type { SessionSource } from "./api-request";
import { apiCall } from "./api-request";
import type { ApiUser } from "./api-session";

export const usersFailedMessage = "API kullanicilari alinamadi.";
export const roleFailedMessage = "Kullanici rolu guncellenemedi.";

/** A field of the server's answer as text: a number gives its decimal text, anything else empty. */
function textOf(value: unknown): string {
  if (typeof value === "string") return value;
  return typeof value === "number" ? String(value) : "";
}

/** A user entry of the server as ours: its four fields as text, or null when it is not an object. */
function apiUserFrom(entry: unknown): ApiUser | null {
  if (!isObject(entry)) return null;
  return {
    id: textOf(entry.id),
    email: textOf(entry.email),
    role: textOf(entry.role),
    createdAt: textOf(entry.createdAt),
  };
}

/**
 * The administrators' user list; a `users` value that is not a list counts as an empty list, and an
 * entry that is not an object is left out.
 */
export async function fetchApiUsers(source: SessionSource): Promise<ApiUser[]> {
  const body = expectOk(await apiCall(source, "/admin/users"), usersFailedMessage);
  if (!Array.isArray(body.users)) return [];
  return body.users.map(apiUserFrom).filter((user): user is ApiUser => user !== null);
}

/** Changes one user's role; resolves with the changed user as the server answers it. */
export async function changeApiUserRole(
  source: SessionSource,
  userId: string,
  role: string,
): Promise<ApiUser> {
  const answer = await apiCall(source, "/admin/users/role", {
    method: "POST",
    body: JSON.stringify({ userId, role }),
  });
  const user = apiUserFrom(expectOk(answer, roleFailedMessage).user);
  if (!user) throw answerFailure(answer.body, roleFailedMessage);
  return user;
}

/** The list with every entry of the changed user's `id` replaced by it, the others in their order. */
export function withChangedUser(users: readonly ApiUser[], changed: ApiUser): ApiUser[] {
  return users.map((user) => (user.id === changed.id ? changed : user));
}
