import type { ReactNode } from "react";

import { NoticeRegion } from "../ui/notice-region";

interface SharedApiBlockProps {
  /** The locally signed-in e-mail, which the sign-in uses. */
  sessionEmail: string;
  apiPassword: string;
  apiNotice: string | null;
  /** The session in force, or null; only its e-mail and role are shown. */
  session: { email: string; role: string; accessToken: string } | null;
  recordCount: number;
  loading: boolean;
  onPasswordChange: (password: string) => void;
  onConnect: () => void;
  onSendAll: () => void;
  onFetchAll: () => void;
  onDisconnect: () => void;
  /** The user management box, shown only while the session's role is exactly "admin". */
  userAdmin: ReactNode;
}

/** The shared workspace block of the settings form: sign-in, send and fetch, and the session card. */
export function SharedApiBlock(props: SharedApiBlockProps) {
  const { sessionEmail, apiPassword, apiNotice, session, recordCount, loading } = props;
  const { onPasswordChange, onConnect, onSendAll, onFetchAll, onDisconnect, userAdmin } = props;

  return (
    <>
      <div className="form-row">
        <label>
          <span>Aktif e-posta</span>
          <input type="text" value={sessionEmail} readOnly />
        </label>
        <label>
          <span>API sifre</span>
          <input
            type="password"
            value={apiPassword}
            onChange={(event) => onPasswordChange(event.currentTarget.value)}
          />
        </label>
      </div>
      <NoticeRegion role="status">
        {apiNotice && <div className="notice-card">{apiNotice}</div>}
      </NoticeRegion>
      <div className="form-actions">
        <button
          type="button"
          className="primary-button"
          disabled={apiPassword === ""}
          onClick={onConnect}
        >
          Baglan
        </button>
        <button
          type="button"
          className="secondary-button"
          disabled={recordCount === 0 || loading}
          onClick={onSendAll}
        >
          Kayitlari gonder
        </button>
        <button type="button" className="secondary-button" disabled={loading} onClick={onFetchAll}>
          Kayitlari getir
        </button>
        <button
          type="button"
          className="secondary-button"
          disabled={!session?.accessToken}
          onClick={onDisconnect}
        >
          API oturumunu kapat
        </button>
      </div>
      <div className="notice-card">
        <strong>API oturumu</strong>
        <p>
          {session
            ? `${session.email} ile bagli - rol: ${session.role}`
            : "Bu kullanici icin henuz acik API oturumu yok."}
        </p>
      </div>
      {session?.role === "admin" && userAdmin}
    </>
  );
}
