import { useCallback, useMemo, useState } from "react";

import { useLatest } from "../lib/use-latest";
import type { CompanySettings } from "../records/company-settings";
import type { PropertyRecord } from "../records/property-record";
import type { RecordMirror } from "../records/record-mirror";
import type { RecordOwner } from "../records/record-owner";
import { failureMessage } from "./api-answer";
import { apiAuthCall, logoutApi } from "./api-request";
import type { ApiUser, SharedApiSession } from "./api-session";
import { defaultApiBaseUrl, hasApiAccess, normalizeApiBase } from "./api-session";
import { ApiSessionKeeper } from "./api-session-keeper";
import { changeApiUserRole, fetchApiUsers, withChangedUser } from "./api-users";
import { mergeRecordLists } from "./record-merge";
import {
  deleteRemoteRecord,
  fetchRemoteRecords,
  pushRecord,
  sendDesktopExport,
} from "./record-exchange";
import { tokenVaultOfThisRun } from "./token-vault";
import { useApiSessionSource } from "./use-api-session-source";
import { useApiSessionStorage } from "./use-api-session-storage";

/** Logs a failure under `prefix` and shows its message, or `fallback` when it carries none. */
function reportFailure(
  setApiNotice: (notice: string) => void,
  prefix: string,
  fallback: string,
  error: unknown,
) {
  console.error(prefix, error);
  setApiNotice(failureMessage(error) || fallback);
}

export interface SharedWorkspaceInputs {
  /** The signed-in e-mail: the server account's name. */
  sessionEmail: string;
  recordList: PropertyRecord[];
  /** Where the fetched records replace the stored ones and the list. */
  records: RecordOwner;
  companySettings: CompanySettings;
}

/**
 * The session with the shared workspace server, kept in web storage (read after the first rendering:
 * opening its tokens takes a shell call), and the block's state; its handlers (sign-in and out, user
 * roles, send all and fetch all) and the records' mirror on the server for the areas that change
 * records.
 */
export function useSharedWorkspace(inputs: SharedWorkspaceInputs) {
  const { records } = inputs;
  const apiBaseUrl = defaultApiBaseUrl;
  const [apiSession, setApiSession] = useState<SharedApiSession | null>(null);
  const [apiPassword, setApiPassword] = useState("");
  const [apiNotice, setApiNotice] = useState<string | null>(null);
  const [apiSessionKeeper] = useState(
    () =>
      new ApiSessionKeeper({
        vault: tokenVaultOfThisRun(),
        restore: setApiSession,
        notify: setApiNotice,
      }),
  );
  const [apiUsers, setApiUsers] = useState<ApiUser[]>([]);
  const [apiUsersLoading, setApiUsersLoading] = useState(false);
  useApiSessionStorage({ apiSession, apiSessionKeeper });
  const source = useApiSessionSource({ apiSession, setApiSession, apiSessionKeeper });
  const latest = useLatest({ ...inputs, apiPassword });

  const mirror = useMemo<RecordMirror>(
    () => ({
      active: hasApiAccess(apiSession),
      push: (record) => pushRecord(source, record),
      remove: (id) => deleteRemoteRecord(source, id),
    }),
    [apiSession, source],
  );

  const changeApiPassword = useCallback(
    (password: string) => {
      setApiPassword(password);
      setApiNotice(null);
    },
    [setApiNotice, setApiPassword],
  );

  const connectApi = useCallback(async () => {
    const credentials = {
      email: latest.current.sessionEmail,
      password: latest.current.apiPassword,
    };
    const base = normalizeApiBase(apiBaseUrl);
    setApiNotice("API baglantisi hazirlaniyor...");
    try {
      let session;
      let notice = "API oturumu acildi.";
      try {
        session = await apiAuthCall(base, "/auth/login", credentials);
      } catch (loginFailure) {
        try {
          session = await apiAuthCall(base, "/auth/register", credentials);
          notice = "API hesabi otomatik olusturuldu ve oturum acildi.";
        } catch {
          // The sign-in's failure is the one the user is told about.
          throw loginFailure;
        }
      }
      setApiSession(session);
      setApiPassword("");
      setApiNotice(notice);
    } catch (error) {
      reportFailure(
        setApiNotice,
        "API girisi basarisiz:",
        "API girisi sirasinda beklenmeyen bir hata oldu.",
        error,
      );
    }
  }, [apiBaseUrl, latest, setApiNotice, setApiPassword, setApiSession]);

  const disconnectApi = useCallback(async () => {
    const session = source.current();
    if (hasApiAccess(session)) await logoutApi(session);
    setApiSession(null);
    setApiNotice("API oturumu kapatildi.");
  }, [setApiNotice, setApiSession, source]);

  const loadApiUsers = useCallback(async () => {
    setApiUsersLoading(true);
    try {
      setApiUsers(await fetchApiUsers(source));
    } catch (error) {
      reportFailure(
        setApiNotice,
        "API kullanici listesi alinamadi:",
        "API kullanici listesi alinirken beklenmeyen bir hata oldu.",
        error,
      );
    } finally {
      setApiUsersLoading(false);
    }
  }, [setApiNotice, setApiUsers, setApiUsersLoading, source]);

  const setApiUserRole = useCallback(
    async (userId: string, role: string) => {
      setApiNotice("Kullanici rolu guncelleniyor...");
      try {
        const changed = await changeApiUserRole(source, userId, role);
        setApiUsers((users) => withChangedUser(users, changed));
        setApiNotice(`${changed.email} kullanicisinin rolu ${changed.role} olarak guncellendi.`);
      } catch (error) {
        reportFailure(
          setApiNotice,
          "API kullanici rolu guncellenemedi:",
          "API kullanici rolu guncellenirken beklenmeyen bir hata oldu.",
          error,
        );
      }
    },
    [setApiNotice, setApiUsers, source],
  );

  const sendAllRecords = useCallback(async () => {
    const { recordList, companySettings } = latest.current;
    setApiNotice("Kayitlar ortak API veritabanina gonderiliyor...");
    try {
      const imported = await sendDesktopExport(source, recordList, companySettings);
      setApiNotice(`Ortak API senkronu tamamlandi. ${imported} kayit gonderildi.`);
    } catch (error) {
      reportFailure(
        setApiNotice,
        "API senkronu basarisiz:",
        "Ortak API senkronu sirasinda beklenmeyen bir hata oldu.",
        error,
      );
    }
  }, [latest, setApiNotice, source]);

  const fetchAllRecords = useCallback(async () => {
    const atStart = latest.current.recordList;
    setApiNotice("Ortak API kayitlari masaustu veritabanina cekiliyor...");
    try {
      const remote = await fetchRemoteRecords(source);
      if (remote.length === 0 && atStart.length > 0) {
        setApiNotice("Ortak API'den bos liste geldi. Yerel kayitlar guvenlik icin korunuyor.");
        return;
      }
      // Merged with the records the store holds when the replacement runs, read inside it: a record
      // saved meanwhile, here or by another window on the same database, is neither lost nor brought
      // back, and the list shows what the store now holds.
      const merged = await records.replaceAll((stored) => mergeRecordLists(stored, remote));
      setApiNotice(
        `Ortak API'den ${remote.length} kayit alindi. Masaustu listesi ${merged.length} kayitla birlestirildi.`,
      );
    } catch (error) {
      reportFailure(
        setApiNotice,
        "API geri senkron basarisiz:",
        "Ortak API geri senkronu sirasinda beklenmeyen bir hata oldu.",
        error,
      );
    }
  }, [latest, records, setApiNotice, source]);

  return {
    apiSession,
    apiPassword,
    apiNotice,
    apiUsers,
    apiUsersLoading,
    mirror,
    changeApiPassword,
    connectApi,
    disconnectApi,
    loadApiUsers,
    setApiUserRole,
    sendAllRecords,
    fetchAllRecords,
  };
}

export type SharedWorkspace = ReturnType<typeof useSharedWorkspace>;
