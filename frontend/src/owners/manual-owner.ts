import { readStoredJson } from "../lib/stored-json";

/** An owner entered by hand in the owner directory. */
export interface ManualOwner {
  id: string;
  ownerName: string;
  ownerPhone: string;
  ownerEmail: string;
  ownerNote: string;
  createdAt: string;
}

export const manualOwnersKey = "vitrova-manual-owners";

/** A new empty entry: fresh random UUID, empty texts, the current time as `createdAt`. */
export function newManualOwner(): ManualOwner {
  return {
    id: crypto.randomUUID(),
    ownerName: "",
    ownerPhone: "",
    ownerEmail: "",
    ownerNote: "",
    createdAt: new Date().toISOString(),
  };
}

function text(value: unknown): string {
  return typeof value === "string" ? value : "";
}

/**
 * Turns one stored item into an owner: texts as stored, anything else in a text field empty. Items
 * that are not objects never come from this application and are left out.
 */
function ownerFromStored(item: unknown): ManualOwner | null {
  if (typeof item !== "object" || item === null || Array.isArray(item)) return null;
  const stored = item as Record<string, unknown>;
  return {
    id: text(stored.id) || crypto.randomUUID(),
    ownerName: text(stored.ownerName),
    ownerPhone: text(stored.ownerPhone),
    ownerEmail: text(stored.ownerEmail),
    ownerNote: text(stored.ownerNote),
    createdAt: text(stored.createdAt),
  };
}

/**
 * The stored owners, newest first, in their stored order. No web storage, nothing stored, text that
 * is not JSON, or a value that is not an array: the empty list.
 */
export function loadManualOwners(): ManualOwner[] {
  const stored = readStoredJson(manualOwnersKey);
  if (!Array.isArray(stored)) return [];
  return stored.map(ownerFromStored).filter((owner) => owner !== null);
}

/** Writes the list as compact JSON; when web storage refuses, the list in memory stays in force. */
export function saveManualOwners(owners: ManualOwner[]): void {
  try {
    localStorage.setItem(manualOwnersKey, JSON.stringify(owners));
  } catch (error) {
    console.error("Mulk sahipleri kaydedilemedi:", error);
  }
}
