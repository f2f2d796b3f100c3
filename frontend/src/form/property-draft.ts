import type { PropertyRecord } from "../records/property-record";

/** The record form's contents: a record without its identity and times. */
export type PropertyDraft = Omit<PropertyRecord, "id" | "createdAt" | "updatedAt">;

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
