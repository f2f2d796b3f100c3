import { useEffect, useMemo, useState } from "react";

import type { PropertyRecord } from "../records/property-record";
import type { ManualOwner } from "./manual-owner";
import { loadManualOwners, newManualOwner, saveManualOwners } from "./manual-owner";
import { ownerDirectory, withManualOwner } from "./owner-directory";

export type OwnerDraftField = "ownerName" | "ownerPhone" | "ownerEmail" | "ownerNote";

export interface OwnerDirectoryInputs {
  /** The records whose owners the directory lists after the ones entered by hand. */
  recordList: PropertyRecord[];
}

/**
 * The owners entered by hand, read from web storage at the first rendering and written back after
 * every change; the directory's entries and the handlers of its dialog and inline form.
 */
export function useOwnerDirectory({ recordList }: OwnerDirectoryInputs) {
  const [ownersOpen, setOwnersOpen] = useState(false);
  const [ownerFormOpen, setOwnerFormOpen] = useState(false);
  const [manualOwners, setManualOwners] = useState<ManualOwner[]>(loadManualOwners);
  const [ownerDraft, setOwnerDraft] = useState<ManualOwner>(newManualOwner);

  useEffect(() => {
    saveManualOwners(manualOwners);
  }, [manualOwners]);

  const entries = useMemo(
    () => ownerDirectory(manualOwners, recordList),
    [manualOwners, recordList],
  );

  const updateDraft = (field: OwnerDraftField, value: string) => {
    setOwnerDraft((draft: ManualOwner) => ({ ...draft, [field]: value }));
  };

  /** Saves the draft at the head of the list; with no name, phone or e-mail it does nothing. */
  const addManualOwner = () => {
    const next = withManualOwner(manualOwners, ownerDraft);
    if (!next) return;
    setManualOwners(next);
    setOwnerDraft(newManualOwner());
    setOwnerFormOpen(false);
  };

  /** "Vazgec": hides the form and discards what was typed. */
  const cancelDraft = () => {
    setOwnerFormOpen(false);
    setOwnerDraft(newManualOwner());
  };

  return {
    ownersOpen,
    ownerFormOpen,
    ownerDraft,
    entries,
    updateDraft,
    addManualOwner,
    cancelDraft,
    toggleForm: () => setOwnerFormOpen((open) => !open),
    open: () => setOwnersOpen(true),
    close: () => setOwnersOpen(false),
  };
}

export type OwnerDirectoryHandlers = ReturnType<typeof useOwnerDirectory>;
