import type { ChangeEvent, DragEvent, FormEvent } from "react";
import { useCallback } from "react";

import type { AppState } from "../app/use-app-state";
import { readFilesAsDataUrls } from "../lib/read-files-as-data-urls";
import { errorText } from "../ipc/invoke";
import type { PropertyRecord } from "../records/property-record";
import { upsertRecord } from "../records/record-store";
import {
  makeCoverPhotoIn,
  movePhoto,
  movePhotoLeftIn,
  movePhotoRightIn,
  removePhotoFrom,
} from "./move-photo";
import type { DraftTextField } from "../records/property-draft";
import { draftFromRecord, emptyDraft, withDraftField } from "../records/property-draft";
import {
  duplicateListingNotice,
  editedRecord,
  isDuplicateListingNo,
  newRecordFromDraft,
  saveFailedLogPrefix,
  saveFailedNotice,
} from "./record-save";
import { sortByLastChange } from "../records/record-order";
import { validateDraft } from "./validate-draft";
import { pushRecord } from "../workspace/record-exchange";
import { useApiSessionSource } from "../workspace/use-api-session-source";

const photoReadLogPrefix = "Fotograf okunamadi:";

/** The record form's handlers: field edits, photos and their order, editing and saving. */
export function useRecordForm(state: AppState) {
  const { draft, editingId, recordList, dragIndex, apiSession } = state;
  const { setDraft, setEditingId, setDragIndex, setSaving, setValidationErrors } = state;
  const { setNotice, setRecordList } = state;
  const apiSource = useApiSessionSource(state);

  const resetForm = useCallback(() => {
    setDraft(emptyDraft());
    setEditingId(null);
    setDragIndex(null);
  }, [setDraft, setEditingId, setDragIndex]);

  const editRecord = useCallback(
    (record: PropertyRecord) => {
      setEditingId(record.id);
      setDraft(draftFromRecord(record));
      window.scrollTo({ top: 0, behavior: "smooth" });
    },
    [setDraft, setEditingId],
  );

  const setDraftField = useCallback(
    (field: DraftTextField, text: string) => {
      setDraft((current) => withDraftField(current, field, text));
      setValidationErrors((current) => (current.length === 0 ? current : []));
    },
    [setDraft, setValidationErrors],
  );

  const changeImages = useCallback(
    (change: (images: string[]) => string[]) =>
      setDraft((current) => {
        const images = change(current.images);
        return images === current.images ? current : { ...current, images };
      }),
    [setDraft],
  );

  const addPhotos = useCallback(
    async (event: ChangeEvent<HTMLInputElement>) => {
      // The input is read before the first wait: React lets go of the event's target afterwards.
      const input = event.currentTarget;
      const files = input.files ? Array.from(input.files) : [];
      try {
        const photos = await readFilesAsDataUrls(files);
        // Appended to the draft as it is now: a reset during the reads leaves them in the new draft.
        if (photos.length > 0) changeImages((images) => [...images, ...photos]);
        input.value = "";
      } catch (error) {
        console.error(photoReadLogPrefix, error);
        setNotice(errorText(error));
      }
    },
    [changeImages, setNotice],
  );

  const removePhoto = useCallback(
    (position: number) => changeImages((images) => removePhotoFrom(images, position)),
    [changeImages],
  );
  const movePhotoLeft = useCallback(
    (position: number) => changeImages((images) => movePhotoLeftIn(images, position)),
    [changeImages],
  );
  const movePhotoRight = useCallback(
    (position: number) => changeImages((images) => movePhotoRightIn(images, position)),
    [changeImages],
  );
  const makeCoverPhoto = useCallback(
    (position: number) => changeImages((images) => makeCoverPhotoIn(images, position)),
    [changeImages],
  );

  const onPhotoDragStart = useCallback(
    (event: DragEvent<HTMLElement>, position: number) => {
      event.dataTransfer.effectAllowed = "move";
      event.dataTransfer.setData("text/plain", String(position));
      setDragIndex(position);
    },
    [setDragIndex],
  );

  // Accepting every drag over a card is what lets a dropped file reach onPhotoDrop, which keeps the
  // web view from opening it.
  const onPhotoDragOver = useCallback((event: DragEvent<HTMLElement>) => {
    event.preventDefault();
  }, []);

  const onPhotoDrop = useCallback(
    (event: DragEvent<HTMLElement>, position: number) => {
      event.preventDefault();
      const dragged = Number.parseInt(event.dataTransfer.getData("text/plain"), 10);
      const isPhoto = Number.isInteger(dragged) && dragged >= 0 && dragged < draft.images.length;
      const from = isPhoto ? dragged : dragIndex;
      if (from !== null && from !== position) {
        changeImages((images) => movePhoto(images, from, position));
      }
      setDragIndex(null);
    },
    [changeImages, draft.images.length, dragIndex, setDragIndex],
  );

  const onPhotoDragEnd = useCallback(() => setDragIndex(null), [setDragIndex]);

  const submitRecord = useCallback(
    async (event: FormEvent<HTMLFormElement>) => {
      event.preventDefault();
      const submitted = draft;
      const messages = validateDraft(submitted);
      setValidationErrors(messages);
      const { title, listingNo, price, city, district } = submitted;
      if (messages.length > 0 || !title || !listingNo || !price || !city || !district) return;

      setSaving(true);
      setNotice(null);
      try {
        const now = new Date().toISOString();
        if (editingId !== null) {
          const stored = recordList.find((record) => record.id === editingId);
          if (!stored) return;
          if (isDuplicateListingNo(recordList, submitted.listingNo, editingId)) {
            setNotice(duplicateListingNotice);
            return;
          }
          let updated = editedRecord(stored, submitted, now);
          // The shared workspace's copy, with its photo addresses, is the one kept locally.
          if (apiSession?.accessToken) updated = await pushRecord(apiSource, updated);
          await upsertRecord(updated);
          setRecordList((list) =>
            sortByLastChange(list.map((record) => (record.id === editingId ? updated : record))),
          );
        } else {
          if (isDuplicateListingNo(recordList, submitted.listingNo, null)) {
            setNotice(duplicateListingNotice);
            return;
          }
          let record = newRecordFromDraft(submitted, crypto.randomUUID(), now);
          if (apiSession?.accessToken) record = await pushRecord(apiSource, record);
          await upsertRecord(record);
          setRecordList((list) => [record, ...list]);
        }
        resetForm();
      } catch (error) {
        console.error(saveFailedLogPrefix, error);
        setNotice(saveFailedNotice);
      } finally {
        setSaving(false);
      }
    },
    [
      apiSession,
      apiSource,
      draft,
      editingId,
      recordList,
      resetForm,
      setNotice,
      setRecordList,
      setSaving,
      setValidationErrors,
    ],
  );

  return {
    setDraftField,
    addPhotos,
    removePhoto,
    movePhotoLeft,
    movePhotoRight,
    makeCoverPhoto,
    onPhotoDragStart,
    onPhotoDragOver,
    onPhotoDrop,
    onPhotoDragEnd,
    resetForm,
    editRecord,
    submitRecord,
  };
}

export type RecordForm = ReturnType<typeof useRecordForm>;
