import type { FormEvent } from "react";
import { useCallback, useState } from "react";

import type { Setter } from "../lib/setter";
import type { PropertyDraft } from "../records/property-draft";
import type { PropertyRecord } from "../records/property-record";
import type { RecordOwner } from "../records/record-owner";
import { buildPreviews, storePreviews } from "./bulk-import";
import {
  bulkSaveFailureNotice,
  bulkSaveLogPrefix,
  candidatesFromImportNotice,
  emptySearchAddress,
  emptySingleImportAddress,
  linksFoundNotice,
  noLinksFound,
  nothingSelected,
  previewsReadyNotice,
  previewsRunningNotice,
  previewsSavedNotice,
  previewsSavingNotice,
  searchRunning,
  singleImportDone,
  singleImportFailureNotice,
  singleImportLogPrefix,
  singleImportRunning,
} from "./import-notices";
import {
  listingKeys,
  overlayListing,
  sourceAddresses,
  withAllSelected,
  withToggled,
} from "./import-rules";
import { isFeedUrl, toImportCandidates } from "./import-sources";
import type { ImportCandidate, ImportPreview } from "./import-types";
import { readListingSource, searchListingSources } from "./listing-sources";
import { parseListingSource } from "./lazy-listing-parse";

export interface ImporterInputs {
  recordList: PropertyRecord[];
  /** Where the bulk save stores its records and shows them. */
  records: RecordOwner;
  /** The record form's draft, which a single import is laid over. */
  setDraft: Setter<PropertyDraft>;
  /** The records panel's notice line. */
  setNotice: (notice: string | null) => void;
  /** Brings the records tab to the front. */
  showRecords: () => void;
}

/**
 * The import panel's address, notice, link candidates and previews, and whether a read or a bulk run
 * is under way; its handlers: the single import into the record form, the link search, and the bulk
 * preview and save. Each operation works on the lists as they were when it started.
 */
export function useImporter(inputs: ImporterInputs) {
  const { recordList, records, setDraft, setNotice, showRecords } = inputs;
  const [importUrl, setImportUrl] = useState("");
  const [importNotice, setImportNotice] = useState<string | null>(null);
  const [importBusy, setImportBusy] = useState(false);
  const [importCandidates, setImportCandidates] = useState<ImportCandidate[]>([]);
  const [importPreviews, setImportPreviews] = useState<ImportPreview[]>([]);
  const [bulkBusy, setBulkBusy] = useState(false);

  const changeUrl = useCallback(
    (text: string) => {
      setImportUrl(text);
      setImportNotice(null);
    },
    [setImportUrl, setImportNotice],
  );

  const importSingleListing = useCallback(
    async (event?: FormEvent) => {
      event?.preventDefault();
      if (importUrl.trim() === "") {
        setImportNotice(emptySingleImportAddress);
        return;
      }
      setImportBusy(true);
      setImportNotice(singleImportRunning);
      try {
        const source = await readListingSource(sourceAddresses(importUrl));
        const { links } = source;
        if (links.length >= 2 || (links.length === 1 && isFeedUrl(source.address))) {
          setImportCandidates(toImportCandidates(links));
          setImportPreviews([]);
          setImportNotice(candidatesFromImportNotice(links.length));
          return;
        }
        const listing = await parseListingSource(source.text, source.address);
        // Laid over the draft as it is now: fields typed meanwhile that the listing lacks survive.
        setDraft((current) => overlayListing(current, listing));
        showRecords();
        setImportNotice(singleImportDone);
        setNotice(null);
      } catch (error) {
        console.error(singleImportLogPrefix, error);
        setImportNotice(singleImportFailureNotice(error));
      } finally {
        setImportBusy(false);
      }
    },
    [
      importUrl,
      setImportNotice,
      setImportBusy,
      setImportCandidates,
      setImportPreviews,
      setDraft,
      showRecords,
      setNotice,
    ],
  );

  const searchListingLinks = useCallback(async () => {
    if (importUrl.trim() === "") {
      setImportNotice(emptySearchAddress);
      return;
    }
    setImportBusy(true);
    setImportNotice(searchRunning);
    try {
      const links = await searchListingSources(sourceAddresses(importUrl));
      setImportCandidates(toImportCandidates(links));
      setImportPreviews([]);
      setImportNotice(links.length > 0 ? linksFoundNotice(links.length) : noLinksFound);
    } finally {
      setImportBusy(false);
    }
  }, [importUrl, setImportNotice, setImportBusy, setImportCandidates, setImportPreviews]);

  const buildImportPreviews = useCallback(async () => {
    const chosen = importCandidates.filter((candidate) => candidate.selected);
    if (chosen.length === 0) {
      setImportNotice(nothingSelected);
      return;
    }
    setBulkBusy(true);
    setImportNotice(previewsRunningNotice(chosen.length));
    try {
      const run = await buildPreviews(chosen, listingKeys(recordList));
      setImportPreviews(run.previews);
      setImportNotice(previewsReadyNotice(run.previews.length, run.invalid, run.duplicates));
    } finally {
      setBulkBusy(false);
    }
  }, [importCandidates, recordList, setImportNotice, setBulkBusy, setImportPreviews]);

  const saveImportPreviews = useCallback(async () => {
    setBulkBusy(true);
    setImportNotice(previewsSavingNotice(importPreviews.length));
    try {
      // The records stored before a failure are shown too, so a repeated save skips them as recorded.
      const skipped = await records.addMany((add) =>
        storePreviews(importPreviews, listingKeys(recordList), add),
      );
      setImportPreviews([]);
      showRecords();
      // Every preview is either stored or skipped.
      setImportNotice(previewsSavedNotice(importPreviews.length - skipped, skipped));
    } catch (error) {
      console.error(bulkSaveLogPrefix, error);
      setImportNotice(bulkSaveFailureNotice(error));
    } finally {
      setBulkBusy(false);
    }
  }, [
    importPreviews,
    recordList,
    records,
    setBulkBusy,
    setImportNotice,
    setImportPreviews,
    showRecords,
  ]);

  const selectAllCandidates = useCallback(
    () => setImportCandidates((current) => withAllSelected(current, true)),
    [setImportCandidates],
  );
  const clearAllCandidates = useCallback(
    () => setImportCandidates((current) => withAllSelected(current, false)),
    [setImportCandidates],
  );
  const toggleCandidate = useCallback(
    (id: string) => setImportCandidates((current) => withToggled(current, id)),
    [setImportCandidates],
  );
  const clearPreviews = useCallback(() => setImportPreviews([]), [setImportPreviews]);

  return {
    importUrl,
    importNotice,
    importBusy,
    bulkBusy,
    importCandidates,
    importPreviews,
    setImportPreviews,
    changeUrl,
    importSingleListing,
    searchListingLinks,
    buildImportPreviews,
    saveImportPreviews,
    selectAllCandidates,
    clearAllCandidates,
    toggleCandidate,
    clearPreviews,
  };
}

export type Importer = ReturnType<typeof useImporter>;
