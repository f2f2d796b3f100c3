import { useEffect } from "react";

import type { RecordOwner } from "../records/record-owner";
import type { StartupLoadTarget } from "./load-records-on-start";
import { loadRecordsOnStart } from "./load-records-on-start";

export interface RecordsOnStart extends Omit<StartupLoadTarget, "isMounted"> {
  records: Pick<RecordOwner, "loadAtStart">;
}

/**
 * Loads the stored records once, in a task after the first rendering, so that the first frame does
 * not wait for the shell to open the database; a late answer after unmounting is dropped.
 */
export function useRecordsOnStart({ records, ...target }: RecordsOnStart): void {
  useEffect(() => {
    let mounted = true;
    setTimeout(() => void loadRecordsOnStart({ ...target, isMounted: () => mounted }, records), 0);
    return () => {
      mounted = false;
    };
    // Runs once: the start-up load belongs to the first rendering only.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
}
