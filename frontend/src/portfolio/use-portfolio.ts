import { useCallback, useMemo } from "react";

import type { AppState } from "../app/use-app-state";
import { imagesOrPlaceholder } from "../records/placeholder-image";
import type { RecordForm } from "../form/use-record-form";
import { deleteRecord } from "../records/record-store";
import { statusKey } from "../records/status-rules";
import { filterRecords } from "./filter-records";
import { setMainFullscreen } from "./fullscreen";
import type { GalleryDirection } from "./gallery-step";
import { steppedGalleryIndex } from "./gallery-step";
import { useLatest } from "../lib/use-latest";
import { deleteRemoteRecord } from "../workspace/record-exchange";
import { useApiSessionSource } from "../workspace/use-api-session-source";

export const removeFailedNotice =
  "Silme islemi tamamlanamadi. Veritabani izinlerini veya baglantisini kontrol edin.";
export const removeFailedLogPrefix = "Silme islemi basarisiz:";
export const nothingSelectedNotice = "Lutfen silmek icin en az bir kayit secin.";

/** The portfolio list's derived values and handlers: search, selection, removal and the gallery. */
export function usePortfolio(state: AppState, form: Pick<RecordForm, "resetForm">) {
  const { recordList, searchText, selectedIds, galleryRecordId, galleryIndex } = state;
  const { setRecordList, setNotice, setSelectionMode, setSelectedIds } = state;
  const { setGalleryRecordId, setGalleryIndex } = state;
  const { resetForm } = form;
  const latest = useLatest(state);
  const apiSource = useApiSessionSource(state);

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

  const openGallery = useCallback(
    async (id: string, position = 0) => {
      setGalleryRecordId(id);
      setGalleryIndex(position);
      await setMainFullscreen(true, "Tam ekran acilamadi:");
    },
    [setGalleryIndex, setGalleryRecordId],
  );

  const closeGallery = useCallback(async () => {
    setGalleryRecordId(null);
    setGalleryIndex(0);
    await setMainFullscreen(false, "Tam ekran kapatilamadi:");
  }, [setGalleryIndex, setGalleryRecordId]);

  const galleryCount = galleryImages.length;
  const stepGallery = useCallback(
    (direction: GalleryDirection) => {
      if (galleryCount === 0) return;
      // Applied to the index current at the time, so quick clicks each count.
      setGalleryIndex((index) => steppedGalleryIndex(index, galleryCount, direction));
    },
    [galleryCount, setGalleryIndex],
  );

  /** Removes one record; resolves with whether it was removed (a failure is reported here). */
  const removeRecord = useCallback(
    async (id: string): Promise<boolean> => {
      try {
        // Removed on the shared workspace first: a failure there keeps the record locally.
        if (latest.current.apiSession?.accessToken) await deleteRemoteRecord(apiSource, id);
        await deleteRecord(id);
        setRecordList((list) => list.filter((record) => record.id !== id));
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
    [apiSource, closeGallery, latest, resetForm, setNotice, setRecordList],
  );

  const toggleSelectionMode = useCallback(() => {
    const turningOff = latest.current.selectionMode;
    setSelectionMode(!turningOff);
    if (turningOff) setSelectedIds([]);
  }, [latest, setSelectedIds, setSelectionMode]);

  const toggleSelected = useCallback(
    (id: string) =>
      setSelectedIds((ids) =>
        ids.includes(id) ? ids.filter((selected) => selected !== id) : [...ids, id],
      ),
    [setSelectedIds],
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
  }, [latest, removeRecord, setNotice, setSelectedIds, setSelectionMode]);

  return {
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
