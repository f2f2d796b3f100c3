import type { AddOne } from "../records/record-owner";
import { normalizeListingNo } from "../records/listing-number";
import { bulkImportedRecord, isTakenKey } from "./import-rules";
import type { ImportCandidate, ImportPreview } from "./import-types";
import { shellListingCommands } from "./listing-commands";
import { parseListingSource } from "./lazy-listing-parse";

export interface PreviewRun {
  previews: ImportPreview[];
  /** Candidates that could not be fetched or parsed, or were no valid listing. */
  invalid: number;
  /** Candidates whose listing number is already recorded or already taken into this run. */
  duplicates: number;
}

/**
 * Fetches and parses the candidates one after another into previews; a failing one is only counted,
 * and a listing-number key among `known` or met earlier in the run is counted as a duplicate.
 */
export async function buildPreviews(
  chosen: readonly ImportCandidate[],
  known: ReadonlySet<string>,
): Promise<PreviewRun> {
  const run: PreviewRun = { previews: [], invalid: 0, duplicates: 0 };
  const taken = new Set<string>();
  for (const candidate of chosen) {
    let data;
    try {
      data = await parseListingSource(
        await shellListingCommands.fetchListingHtml(candidate.url),
        candidate.url,
      );
    } catch {
      run.invalid += 1;
      continue;
    }
    const key = normalizeListingNo(data.listingNo);
    if (isTakenKey(key, known, taken)) {
      run.duplicates += 1;
      continue;
    }
    if (key) taken.add(key);
    run.previews.push({ id: candidate.id, url: candidate.url, data });
  }
  return run;
}

/**
 * Stores each preview as a new record through `add`, one after another, skipping listing numbers
 * among `known` or stored earlier in the run; returns the number skipped. A failing store ends the
 * run with its failure.
 */
export async function storePreviews(
  previews: readonly ImportPreview[],
  known: ReadonlySet<string>,
  add: AddOne,
): Promise<number> {
  let skipped = 0;
  const saved = new Set<string>();
  for (const preview of previews) {
    const now = new Date().toISOString();
    const key = normalizeListingNo(preview.data.listingNo);
    if (isTakenKey(key, known, saved)) {
      skipped += 1;
      continue;
    }
    await add(bulkImportedRecord(preview.data, crypto.randomUUID(), now));
    if (key) saved.add(key);
  }
  return skipped;
}
