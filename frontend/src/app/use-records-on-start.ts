import { useEffect } from "react";

import type { StartupLoadTarget } from "./load-records-on-start";
import { loadRecordsOnStart } from "./load-records-on-start";

/** Loads the stored records once, after the first rendering; a late answer after unmounting is dropped. */
export function useRecordsOnStart(target: Omit<StartupLoadTarget, "isMounted">): void {
  useEffect(() => {
    let mounted = true;
    void loadRecordsOnStart({ ...target, isMounted: () => mounted });
    return () => {
      mounted = false;
    };
    // Runs once: the start-up load belongs to the first rendering only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
