import { answerFailure, expectOk, isObject } from "./api-answer";
import type { SessionSource } from "./api-request";
import { apiCall } from "./api-request";
import type { ApiUser } from "./api-session";

export const usersFailedMessage = "API kullanicilari alinamadi.";
export const roleFailedMessage = "Kullanici rolu guncellenemedi.";

/** The administrators' user list; a `users` value that is not a list counts as an empty list. */
export async function fetchApiUsers(source: SessionSource): Promise<ApiUser[]> {
  const body = expectOk(await apiCall(source, "/admin/users"), usersFailedMessage);
  // Entries come as the server gives them; the card copes with odd fields.
  return Array.isArray(body.users) ? (body.users as ApiUser[]) : [];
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
  const body = expectOk(answer, roleFailedMessage);
  if (!isObject(body.user)) throw answerFailure(body, roleFailedMessage);
  return body.user as unknown as ApiUser;
}

/** The list with every entry of the changed user's `id` replaced by it, the others in their order. */
export function withChangedUser(users: readonly ApiUser[], changed: ApiUser): ApiUser[] {
  return users.map((user) => (user.id === changed.id ? changed : user));
}
