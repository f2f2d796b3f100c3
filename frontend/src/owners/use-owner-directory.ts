import { useMemo } from "react";

import type { AppState } from "../app/use-app-state";
import type { ManualOwner } from "./manual-owner";
import { newManualOwner } from "./manual-owner";
import { ownerDirectory, withManualOwner } from "./owner-directory";

export type OwnerDraftField = "ownerName" | "ownerPhone" | "ownerEmail" | "ownerNote";

/** The owner directory's entries and the handlers of its dialog and inline form. */
export function useOwnerDirectory(state: AppState) {
  const { manualOwners, recordList, ownerDraft } = state;
  const { setManualOwners, setOwnerDraft, setOwnersOpen, setOwnerFormOpen } = state;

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
