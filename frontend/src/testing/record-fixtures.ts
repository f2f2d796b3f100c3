import type { PropertyRecord } from "../records/property-record";

let counter = 0;

/** A complete record with plain sample values; `overrides` replace fields (use undefined to drop one). */
export function makeRecord(overrides: Partial<PropertyRecord> = {}): PropertyRecord {
  counter += 1;
  return {
    id: `record-${counter}`,
    listingNo: `L-${counter}`,
    propertyAuthorizationNo: "",
    eidsNo: "",
    title: `Ilan ${counter}`,
    price: "1.000.000 TL",
    city: "Izmir",
    district: "Bornova",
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
    createdAt: "2024-01-01T00:00:00.000Z",
    ...overrides,
  };
}
