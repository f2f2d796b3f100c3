import { useCallback, useEffect, useMemo, useState } from "react";

import { imagesOrPlaceholder } from "../records/placeholder-image";
import type { PropertyRecord } from "../records/property-record";
import type { RecordOwner } from "../records/record-owner";
import { statusKey } from "../records/status-rules";
import { filterRecords } from "./filter-records";
import { setMainFullscreen } from "./fullscreen";
import type { GalleryDirection } from "./gallery-step";
import { steppedGalleryIndex } from "./gallery-step";
import { useLatest } from "../lib/use-latest";

export const removeFailedNotice =
  "Silme islemi tamamlanamadi. Veritabani izinlerini veya baglantisini kontrol edin.";
export const removeFailedLogPrefix = "Silme islemi basarisiz:";
export const nothingSelectedNotice = "Lutfen silmek icin en az bir kayit secin.";

export interface PortfolioInputs {
  recordList: PropertyRecord[];
  /** Where a record is removed: the shared workspace while a session is in force, store and list. */
  records: RecordOwner;
  /** The records panel's notice line. */
  setNotice: (notice: string | null) => void;
  /** The record the form edits, and how to empty the form when that record is removed. */
  editingId: string | null;
  resetForm: () => void;
}

/**
 * The portfolio list's search text, selection and gallery; its derived values and handlers: search,
 * selection, removal and the gallery. The selection loses every record that leaves the list.
 */
export function usePortfolio(inputs: PortfolioInputs) {
  const { recordList, records, setNotice, resetForm } = inputs;
  const [searchText, setSearchText] = useState("");
  const [selectionMode, setSelectionMode] = useState(false);
  const [selectedIds, setSelectedIds] = useState<string[]>([]);
  const [galleryRecordId, setGalleryRecordId] = useState<string | null>(null);
  const [galleryIndex, setGalleryIndex] = useState(0);
  const latest = useLatest({ ...inputs, selectionMode, selectedIds, galleryRecordId });

  useEffect(() => {
    setSelectedIds((selected) => {
      const present = new Set(recordList.map((record) => record.id));
      const kept = selected.filter((id) => present.has(id));
      return kept.length === selected.length ? selected : kept;
    });
  }, [recordList]);

  const filteredRecords = useMemo(
    () => filterRecords(recordList, searchText),
    [recordList, searchText],
  );
  const hasSaleRecords = useMemo(
    () => recordList.some((record) => statusKey(record.status) === "satilik"),
    [recordList],
  );
  const hasRentRecords = useMemo(
    () => recordList.some((record) => statusKey(record.status) === "kiralik"),
    [recordList],
  );
  const selectedSet = useMemo(() => new Set(selectedIds), [selectedIds]);

  const galleryRecord = useMemo(
    () => recordList.find((record) => record.id === galleryRecordId) ?? null,
    [recordList, galleryRecordId],
  );
  const galleryImages = useMemo(
    () => (galleryRecord ? imagesOrPlaceholder(galleryRecord) : []),
    [galleryRecord],
  );
  const galleryImage = galleryImages[galleryIndex] ?? null;

  const openGallery = useCallback(async (id: string, position = 0) => {
    setGalleryRecordId(id);
    setGalleryIndex(position);
    await setMainFullscreen(true, "Tam ekran acilamadi:");
  }, []);

  const closeGallery = useCallback(async () => {
    setGalleryRecordId(null);
    setGalleryIndex(0);
    await setMainFullscreen(false, "Tam ekran kapatilamadi:");
  }, []);

  const galleryCount = galleryImages.length;
  const stepGallery = useCallback(
    (direction: GalleryDirection) => {
      if (galleryCount === 0) return;
      // Applied to the index current at the time, so quick clicks each count.
      setGalleryIndex((index) => steppedGalleryIndex(index, galleryCount, direction));
    },
    [galleryCount],
  );

  /** Removes one record; resolves with whether it was removed (a failure is reported here). */
  const removeRecord = useCallback(
    async (id: string): Promise<boolean> => {
      try {
        await records.remove(id);
        setNotice(null);
      } catch (error) {
        console.error(removeFailedLogPrefix, error);
        setNotice(removeFailedNotice);
        return false;
      }
      if (latest.current.galleryRecordId === id) await closeGallery();
      if (latest.current.editingId === id) resetForm();
      return true;
    },
    [closeGallery, latest, records, resetForm, setNotice],
  );

  const toggleSelectionMode = useCallback(() => {
    const turningOff = latest.current.selectionMode;
    setSelectionMode(!turningOff);
    if (turningOff) setSelectedIds([]);
  }, [latest]);

  const toggleSelected = useCallback(
    (id: string) =>
      setSelectedIds((ids) =>
        ids.includes(id) ? ids.filter((selected) => selected !== id) : [...ids, id],
      ),
    [],
  );

  const deleteSelected = useCallback(async () => {
    const ids = latest.current.selectedIds;
    if (ids.length === 0) {
      setNotice(nothingSelectedNotice);
      return;
    }
    // One after another in selection order; removeRecord reports its own failure and never throws.
    const kept: string[] = [];
    for (const id of ids) if (!(await removeRecord(id))) kept.push(id);
    if (kept.length > 0) {
      // A later success must not read as if all went well: the failure stays on the notice line,
      // and the records not removed stay selected for another try.
      setNotice(removeFailedNotice);
      setSelectedIds(kept);
      return;
    }
    setSelectedIds([]);
    setSelectionMode(false);
  }, [latest, removeRecord, setNotice]);

  return {
    searchText,
    setSearchText,
    selectionMode,
    selectedIds,
    galleryRecordId,
    galleryIndex,
    setGalleryIndex,
    filteredRecords,
    hasSaleRecords,
    hasRentRecords,
    selectedSet,
    galleryRecord,
    galleryImages,
    galleryImage,
    removeRecord,
    toggleSelectionMode,
    toggleSelected,
    deleteSelected,
    openGallery,
    closeGallery,
    stepGallery,
  };
}

export type Portfolio = ReturnType<typeof usePortfolio>;
