import { useLayoutEffect, useState } from "react";

import type { Setter } from "../lib/setter";
import type { PropertyRecord } from "./property-record";
import type { RecordMirror } from "./record-mirror";
import type { RecordOwner, RecordOwnerStore } from "./record-owner";
import { createRecordOwner } from "./record-owner";
import { deleteRecord, loadRecords, replaceAllRecords, upsertRecord } from "./record-store";

// The application's store, looked up at each use: it is made at its first use.
const applicationStore: RecordOwnerStore = {
  loadRecords: () => loadRecords(),
  upsertRecord: (record) => upsertRecord(record),
  deleteRecord: (id) => deleteRecord(id),
  replaceAllRecords: (merge) => replaceAllRecords(merge),
};

const noMirror: RecordMirror = {
  active: false,
  push: (record) => Promise.resolve(record),
  remove: () => Promise.resolve(),
};

/** The records' owner and where its mirror is set. */
export interface RecordOwnerHandle {
  records: RecordOwner;
  /** Saves and removals go through this mirror from the next operation on. */
  setMirror: (mirror: RecordMirror) => void;
}

/**
 * The records' one owner for the life of the component, on the application's store and the given
 * list; without a mirror set, nothing goes to the shared workspace.
 */
export function useRecordOwner(setRecordList: Setter<PropertyRecord[]>): RecordOwnerHandle {
  const [handle] = useState<RecordOwnerHandle>(() => {
    let mirror = noMirror;
    return {
      records: createRecordOwner({
        store: applicationStore,
        setRecordList,
        mirror: () => mirror,
      }),
      setMirror: (next) => {
        mirror = next;
      },
    };
  });
  return handle;
}

/** Hands the owner the mirror of each rendering, before any handler can run. */
export function useRecordMirror(owner: RecordOwnerHandle, mirror: RecordMirror): void {
  useLayoutEffect(() => owner.setMirror(mirror), [owner, mirror]);
}
