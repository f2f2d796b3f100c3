import type { ChangeEvent, DragEvent, FormEvent } from "react";
import { useCallback, useState } from "react";

import { notPictureNotice, readPictureFiles } from "../lib/read-picture-files";
import { errorText } from "../ipc/invoke";
import type { PropertyRecord } from "../records/property-record";
import type { RecordOwner } from "../records/record-owner";
import {
  makeCoverPhotoIn,
  movePhoto,
  movePhotoLeftIn,
  movePhotoRightIn,
  removePhotoFrom,
} from "./move-photo";
import type { DraftTextField, PropertyDraft } from "../records/property-draft";
import { draftFromRecord, emptyDraft, withDraftField } from "../records/property-draft";
import {
  duplicateListingNotice,
  editedRecord,
  isDuplicateListingNo,
  newRecordFromDraft,
  saveFailedLogPrefix,
  saveFailedNotice,
} from "./record-save";
import { validateDraft } from "./validate-draft";

const photoReadLogPrefix = "Fotograf okunamadi:";

export interface RecordFormInputs {
  recordList: PropertyRecord[];
  /** Where a saved record goes: the shared workspace while a session is in force, store and list. */
  records: RecordOwner;
  /** The records panel's notice line. */
  setNotice: (notice: string | null) => void;
}

/**
 * The record form's draft, the record being edited, the photo being dragged, the validation messages
 * and whether a save is under way; its handlers: field edits, photos and their order, editing and
 * saving.
 */
export function useRecordForm({ recordList, records, setNotice }: RecordFormInputs) {
  const [draft, setDraft] = useState<PropertyDraft>(emptyDraft);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [dragIndex, setDragIndex] = useState<number | null>(null);
  const [saving, setSaving] = useState(false);
  const [validationErrors, setValidationErrors] = useState<string[]>([]);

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
        const { pictures, refused } = await readPictureFiles(files);
        // Appended to the draft as it is now: a reset during the reads leaves them in the new draft.
        if (pictures.length > 0) changeImages((images) => [...images, ...pictures]);
        if (refused.length > 0) setNotice(notPictureNotice(refused));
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
          // The shared workspace's copy, with its photo addresses, is the one kept locally.
          await records.saveEdited(editedRecord(stored, submitted, now));
        } else {
          if (isDuplicateListingNo(recordList, submitted.listingNo, null)) {
            setNotice(duplicateListingNotice);
            return;
          }
          await records.saveNew(newRecordFromDraft(submitted, crypto.randomUUID(), now));
        }
        resetForm();
      } catch (error) {
        console.error(saveFailedLogPrefix, error);
        setNotice(saveFailedNotice);
      } finally {
        setSaving(false);
      }
    },
    [draft, editingId, recordList, records, resetForm, setNotice, setSaving, setValidationErrors],
  );

  return {
    draft,
    setDraft,
    editingId,
    dragIndex,
    saving,
    validationErrors,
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
