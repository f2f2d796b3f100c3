import {
  changeFallbackRecords,
  readFallbackRecords,
  writeFallbackRecords,
} from "./fallback-records";
import { storedItem } from "./record-conversions";
import type { RecordStore } from "./record-store-contract";

/** The store in an ordinary browser: the list under one web-storage key, a new record first. */
export function createWebStorageRecordStore(): RecordStore {
  return {
    async loadRecords() {
      return readFallbackRecords();
    },

    async upsertRecord(record) {
      const item = storedItem(record);
      changeFallbackRecords((records) => {
        const index = records.findIndex((stored) => stored.id === item.id);
        return index === -1
          ? [item, ...records]
          : records.map((stored, at) => (at === index ? item : stored));
      });
    },

    async deleteRecord(id) {
      changeFallbackRecords((records) => records.filter((stored) => stored.id !== id));
    },

    async deleteAllRecords() {
      writeFallbackRecords([]);
    },

    async replaceAllRecords(merge) {
      return changeFallbackRecords(merge);
    },
  };
}
