import { useCallback } from "react";

import type { AppState } from "../app/use-app-state";
import { useLatest } from "../lib/use-latest";
import { replaceAllRecords } from "../records/record-store";
import { failureMessage } from "./api-answer";
import { apiAuthCall, logoutApi } from "./api-request";
import { hasApiAccess, normalizeApiBase } from "./api-session";
import { changeApiUserRole, fetchApiUsers, withChangedUser } from "./api-users";
import { mergeRecordLists } from "./record-merge";
import { fetchRemoteRecords, sendDesktopExport } from "./record-exchange";
import { useApiSessionSource } from "./use-api-session-source";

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

/** The shared workspace block's handlers: sign-in and out, user roles, send all and fetch all. */
export function useSharedWorkspace(state: AppState) {
  const { apiBaseUrl, setApiSession, setApiPassword, setApiNotice } = state;
  const { setApiUsers, setApiUsersLoading, setRecordList } = state;
  const source = useApiSessionSource(state);
  const latest = useLatest(state);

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
      const merged = await replaceAllRecords((stored) => mergeRecordLists(stored, remote));
      setRecordList(merged);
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
  }, [latest, setApiNotice, setRecordList, source]);

  return {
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
