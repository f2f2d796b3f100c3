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

export function loadManualOwners(): ManualOwner[] {
  return [];
}

export function saveManualOwners(owners: ManualOwner[]): void {
  localStorage.setItem(manualOwnersKey, JSON.stringify(owners));
}
