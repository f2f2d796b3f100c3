import { useEffect } from "react";

import type { SharedApiSession } from "./api-session";
import type { ApiSessionKeeper } from "./api-session-keeper";

/**
 * The session's persisting effect: after the first rendering it reads the stored session and puts it
 * in force; after every change of `apiSession` it stores it (tokens protected) or removes the key.
 */
export function useApiSessionStorage(state: {
  apiSession: SharedApiSession | null;
  apiSessionKeeper: ApiSessionKeeper;
}) {
  const { apiSession, apiSessionKeeper } = state;
  useEffect(() => {
    // A refused write (storage full) must not take the screens down: the session in memory holds.
    apiSessionKeeper.write(apiSession).catch((error: unknown) => {
      console.error("Sunucu oturumu kaydedilemedi:", error);
    });
  }, [apiSession, apiSessionKeeper]);
}
