import { formatDateTr } from "../lib/format-date-tr";
import type { ApiUser } from "./api-session";
import { apiRoles } from "./api-session";

interface ApiUserAdminBlockProps {
  users: readonly ApiUser[];
  loading: boolean;
  onReload: () => void;
  onRoleChange: (userId: string, role: string) => void;
}

/** A creation time as a Turkish date; an entry without a readable time shows what it holds. */
function createdText(createdAt: unknown): string {
  if (typeof createdAt !== "string") return "";
  try {
    return formatDateTr(createdAt);
  } catch {
    return createdAt;
  }
}

/** The administrators' box: the server's users with a role drop-down each. */
export function ApiUserAdminBlock({
  users,
  loading,
  onReload,
  onRoleChange,
}: ApiUserAdminBlockProps) {
  return (
    <div className="bulk-import-box">
      <div className="bulk-import-heading">
        <strong>API Kullanici Yonetimi</strong>
        <button
          type="button"
          className="secondary-button compact-button"
          disabled={loading}
          onClick={onReload}
        >
          {loading ? "Yukleniyor..." : "Listeyi yenile"}
        </button>
      </div>
      <div className="bulk-preview-list">
        {users.map((user, index) => (
          <div key={`${String(user.id)}-${index}`} className="bulk-preview-card">
            <strong>{String(user.email ?? "")}</strong>
            <span>{createdText(user.createdAt)}</span>
            <select
              aria-label={`${String(user.email ?? "")} rolu`}
              value={String(user.role ?? "")}
              onChange={(event) => onRoleChange(user.id, event.currentTarget.value)}
            >
              {apiRoles.map((role) => (
                <option key={role} value={role}>
                  {role}
                </option>
              ))}
            </select>
          </div>
        ))}
      </div>
      {users.length === 0 && !loading && (
        <div className="notice-card">API kullanicisi bulunamadi.</div>
      )}
    </div>
  );
}
