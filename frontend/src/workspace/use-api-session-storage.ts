import { useEffect } from "react";

import type { AppState } from "../app/use-app-state";

/**
 * The session's persisting effect: after the first rendering it reads the stored session and puts it
 * in force; after every change of `apiSession` it stores it (tokens protected) or removes the key.
 */
export function useApiSessionStorage(state: Pick<AppState, "apiSession" | "apiSessionKeeper">) {
  const { apiSession, apiSessionKeeper } = state;
  useEffect(() => {
    // A refused write (storage full) must not take the screens down: the session in memory holds.
    apiSessionKeeper.write(apiSession).catch((error: unknown) => {
      console.error("Sunucu oturumu kaydedilemedi:", error);
    });
  }, [apiSession, apiSessionKeeper]);
}
