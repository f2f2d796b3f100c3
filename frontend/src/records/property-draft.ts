import type { PropertyRecord, PropertyStatus } from "./property-record";

/** The record form's contents: a record without its identity and times. */
export type PropertyDraft = Omit<PropertyRecord, "id" | "createdAt" | "updatedAt">;

/** The draft fields a form control edits as text (every field but the photo list). */
export type DraftTextField = Exclude<keyof PropertyDraft, "images">;

type PlainTextField = Exclude<DraftTextField, "status">;

/** A blank form: every text empty, for sale, no photos. */
export function emptyDraft(): PropertyDraft {
  return {
    listingNo: "",
    propertyAuthorizationNo: "",
    eidsNo: "",
    title: "",
    price: "",
    city: "",
    district: "",
    status: "Satilik",
    squareMeters: "",
    rooms: "",
    bathrooms: "",
    floor: "",
    parking: "",
    elevator: "",
    heating: "",
    siteName: "",
    deedStatus: "",
    ownerName: "",
    ownerPhone: "",
    ownerEmail: "",
    ownerNote: "",
    customerName: "",
    customerPhone: "",
    customerEmail: "",
    customerNote: "",
    description: "",
    images: [],
  };
}

/**
 * The form contents for editing a record: its fields (a missing one as empty text) and a copy of its
 * photo list. The customer fields stay empty whatever the record holds: the form does not edit them.
 */
export function draftFromRecord(record: PropertyRecord): PropertyDraft {
  const draft = emptyDraft();
  const copied = Object.keys(draft).filter(
    (field): field is PlainTextField =>
      field !== "status" && field !== "images" && !isCustomerField(field),
  );
  for (const field of copied) draft[field] = record[field] ?? "";
  draft.status = statusFromChoice(record.status);
  draft.images = [...(record.images ?? [])];
  return draft;
}

/** The draft with one field set from a control's text; a status other than "Kiralik" reads as for sale. */
export function withDraftField(
  draft: PropertyDraft,
  field: DraftTextField,
  text: string,
): PropertyDraft {
  if (field === "status") return { ...draft, status: statusFromChoice(text) };
  return { ...draft, [field]: text };
}

const customerFields = ["customerName", "customerPhone", "customerEmail", "customerNote"] as const;
export type CustomerField = (typeof customerFields)[number];

export function isCustomerField(field: string): field is CustomerField {
  return (customerFields as readonly string[]).includes(field);
}

function statusFromChoice(text: string): PropertyStatus {
  return text === "Kiralik" ? "Kiralik" : "Satilik";
}
