import type { FormEvent } from "react";
import { useCallback } from "react";

import type { AppState } from "../app/use-app-state";
import { sortByLastChange } from "../records/record-order";
import type { PropertyRecord } from "../records/property-record";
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
import { readListingSource, searchListingSources } from "./listing-sources";
import { parseListingSource } from "./parse-listing-source";

/**
 * The import panel's handlers: the single import into the record form, the link search, and the
 * bulk preview and save. Each operation works on the lists as they were when it started.
 */
export function useImporter(state: AppState) {
  const { importUrl, importCandidates, importPreviews, recordList } = state;
  const { setImportUrl, setImportNotice, setImportBusy, setBulkBusy } = state;
  const { setImportCandidates, setImportPreviews } = state;
  const { setDraft, setActiveTab, setNotice, setRecordList } = state;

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
        setActiveTab("records");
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
      setActiveTab,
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
    const created: PropertyRecord[] = [];
    const putCreatedFirst = () =>
      setRecordList((current) => sortByLastChange([...created, ...current]));
    try {
      const skipped = await storePreviews(importPreviews, listingKeys(recordList), created);
      putCreatedFirst();
      setImportPreviews([]);
      setActiveTab("records");
      setImportNotice(previewsSavedNotice(created.length, skipped));
    } catch (error) {
      console.error(bulkSaveLogPrefix, error);
      // The records stored before the failure are shown, so a repeated save skips them as recorded.
      if (created.length > 0) putCreatedFirst();
      setImportNotice(bulkSaveFailureNotice(error));
    } finally {
      setBulkBusy(false);
    }
  }, [
    importPreviews,
    recordList,
    setBulkBusy,
    setImportNotice,
    setRecordList,
    setImportPreviews,
    setActiveTab,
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
