import { useLayoutEffect, useMemo, useRef } from "react";

import type { Setter } from "../lib/setter";
import type { SessionSource } from "./api-request";
import type { SharedApiSession } from "./api-session";
import type { ApiSessionKeeper } from "./api-session-keeper";

export interface SessionInState {
  apiSession: SharedApiSession | null;
  setApiSession: Setter<SharedApiSession | null>;
  apiSessionKeeper?: ApiSessionKeeper;
}

/**
 * The session in force for requests: the state's `apiSession` as of the last rendering, or a
 * renewal made since, which is also put into the state (and so stored). A renewal that comes back
 * after the session it renewed was ended or replaced is dropped.
 */
export function useApiSessionSource(state: SessionInState): SessionSource {
  const { apiSession, setApiSession, apiSessionKeeper } = state;
  const inForce = useRef(apiSession);
  useLayoutEffect(() => {
    inForce.current = apiSession;
  }, [apiSession]);
  return useMemo(
    () => ({
      current: () => inForce.current,
      ready: () => apiSessionKeeper?.ready ?? Promise.resolve(),
      replace: (renewed, previous) => {
        if (inForce.current === previous) inForce.current = renewed;
        setApiSession((current) => (current === previous ? renewed : current));
      },
    }),
    [apiSessionKeeper, setApiSession],
  );
}
