import type { Setter } from "../lib/setter";
import type { PropertyRecord } from "./property-record";
import type { RecordMirror } from "./record-mirror";
import { sortByLastChange } from "./record-order";
import type { RecordStore, RecordsMerge } from "./record-store-contract";
import { statusFromTitle } from "./status-rules";

/** The store's reads and writes the owner makes. */
export type RecordOwnerStore = Pick<
  RecordStore,
  "loadRecords" | "upsertRecord" | "deleteRecord" | "replaceAllRecords"
>;

export interface RecordOwnerDeps {
  store: RecordOwnerStore;
  setRecordList: Setter<PropertyRecord[]>;
  /** The shared workspace's mirror as of the last rendering, read once per save or removal. */
  mirror: () => RecordMirror;
}

/** Stores one record of a bulk run; resolves once it is stored. */
export type AddOne = (record: PropertyRecord) => Promise<void>;

/**
 * The one place where records change: each operation goes to the shared workspace's mirror, the
 * record store and the record list, in that order, and a failure at one step leaves the later ones
 * undone.
 */
export interface RecordOwner {
  /**
   * A new record: pushed while a mirror session is in force (its copy is the one kept), stored, and
   * put first in the list without sorting. Resolves with the record kept.
   */
  saveNew(record: PropertyRecord): Promise<PropertyRecord>;
  /**
   * A changed record: pushed while a mirror session is in force, stored, and put in the place of the
   * list's entry with its id, the list then sorted by the last change. Resolves with the record kept.
   */
  saveEdited(record: PropertyRecord): Promise<PropertyRecord>;
  /** Removed on the mirror first while its session is in force, then from the store and the list. */
  remove(id: string): Promise<void>;
  /**
   * New records stored one at a time by `run` through the `AddOne` it is given, never pushed; then
   * the list gets them first and is sorted by the last change. When `run` fails, the ones stored
   * before the failure still reach the list, and the failure goes on to the caller.
   */
  addMany<T>(run: (add: AddOne) => Promise<T>): Promise<T>;
  /** The store's whole contents replaced by what `merge` makes of them; the list becomes the result. */
  replaceAll(merge: RecordsMerge): Promise<PropertyRecord[]>;
  /**
   * Every stored record, once at start: statuses that the titles contradict are corrected and, when
   * any was, the whole list is stored again one record at a time, never pushed; then the list becomes
   * it. When the load or a write fails, the list is emptied and the failure goes on to the caller.
   * The list is set only while `wanted()` holds: the screen that asked may be gone by then.
   */
  loadAtStart(wanted: () => boolean): Promise<void>;
}

/** Each record whose title names the other status, as a copy with that status and a fresh change time. */
function correctStatuses(records: PropertyRecord[]): {
  records: PropertyRecord[];
  corrected: boolean;
} {
  let corrected = false;
  const next = records.map((record) => {
    const status = statusFromTitle(record);
    if (status === null || status === record.status) return record;
    corrected = true;
    return { ...record, status, updatedAt: new Date().toISOString() };
  });
  return { records: next, corrected };
}

export function createRecordOwner({ store, setRecordList, mirror }: RecordOwnerDeps): RecordOwner {
  /** The record as the mirror keeps it while its session is in force, else as it is. */
  async function mirrored(record: PropertyRecord): Promise<PropertyRecord> {
    const current = mirror();
    return current.active ? current.push(record) : record;
  }

  return {
    async saveNew(record) {
      const kept = await mirrored(record);
      await store.upsertRecord(kept);
      setRecordList((list) => [kept, ...list]);
      return kept;
    },

    async saveEdited(record) {
      // The entry is found by the id it had before the push.
      const { id } = record;
      const kept = await mirrored(record);
      await store.upsertRecord(kept);
      setRecordList((list) =>
        sortByLastChange(list.map((entry) => (entry.id === id ? kept : entry))),
      );
      return kept;
    },

    async remove(id) {
      const current = mirror();
      // A failure on the mirror keeps the record locally.
      if (current.active) await current.remove(id);
      await store.deleteRecord(id);
      setRecordList((list) => list.filter((record) => record.id !== id));
    },

    async addMany(run) {
      const created: PropertyRecord[] = [];
      const putCreatedFirst = () =>
        setRecordList((current) => sortByLastChange([...created, ...current]));
      let result;
      try {
        result = await run(async (record) => {
          await store.upsertRecord(record);
          created.push(record);
        });
      } catch (error) {
        // Shown, so that a repeated run finds them recorded.
        if (created.length > 0) putCreatedFirst();
        throw error;
      }
      putCreatedFirst();
      return result;
    },

    async replaceAll(merge) {
      const merged = await store.replaceAllRecords(merge);
      setRecordList(merged);
      return merged;
    },

    async loadAtStart(wanted) {
      try {
        const { records, corrected } = correctStatuses(await store.loadRecords());
        if (corrected) {
          // One write at a time, in list order: the store expects its caller never to overlap itself.
          for (const record of records) await store.upsertRecord(record);
        }
        if (wanted()) setRecordList(records);
      } catch (error) {
        if (wanted()) setRecordList([]);
        throw error;
      }
    },
  };
}
