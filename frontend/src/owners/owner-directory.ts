import type { PropertyRecord } from "../records/property-record";
import type { ManualOwner } from "./manual-owner";

/** One card of the owner directory; values are copied unchanged (not trimmed). */
export interface OwnerListEntry {
  id: string;
  title: string;
  listingNo: string;
  ownerName: string;
  ownerPhone: string;
  ownerEmail: string;
  ownerNote: string;
}

type OwnerDetails = Pick<ManualOwner, "ownerName" | "ownerPhone" | "ownerEmail" | "ownerNote">;

function filled(text: string): boolean {
  return text.trim() !== "";
}

function ownerDetails(source: OwnerDetails): OwnerDetails {
  const { ownerName, ownerPhone, ownerEmail, ownerNote } = source;
  return { ownerName, ownerPhone, ownerEmail, ownerNote };
}

/**
 * The directory: every manual owner in list order, then every record (in list order, not narrowed
 * by any search) whose name, phone, e-mail or note holds more than white space.
 */
export function ownerDirectory(
  manualOwners: readonly ManualOwner[],
  records: readonly PropertyRecord[],
): OwnerListEntry[] {
  const manual = manualOwners.map((owner) => ({
    id: owner.id,
    title: "Manuel kayit",
    listingNo: "-",
    ...ownerDetails(owner),
  }));
  const fromRecords = records
    .filter((record) => Object.values(ownerDetails(record)).some(filled))
    .map((record) => ({
      id: record.id,
      title: record.title,
      listingNo: record.listingNo,
      ...ownerDetails(record),
    }));
  return [...manual, ...fromRecords];
}

/**
 * The list after saving the draft: the draft, unchanged, at its head; null when its name, phone and
 * e-mail are all empty or blank (a note alone makes no entry).
 */
export function withManualOwner(
  owners: readonly ManualOwner[],
  draft: ManualOwner,
): ManualOwner[] | null {
  if (![draft.ownerName, draft.ownerPhone, draft.ownerEmail].some(filled)) return null;
  return [draft, ...owners];
}
