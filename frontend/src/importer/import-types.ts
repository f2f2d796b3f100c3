import type { PropertyStatus } from "../records/property-record";

/** A listing read from a page, feed or export: the record fields it fills, photos as data URLs. */
export interface ParsedListing {
  title: string;
  price: string;
  status: PropertyStatus;
  listingNo: string;
  propertyAuthorizationNo: string;
  eidsNo: string;
  city: string;
  district: string;
  squareMeters: string;
  rooms: string;
  bathrooms: string;
  floor: string;
  siteName: string;
  deedStatus: string;
  description: string;
  /** Data URLs in page order; empty for JSON and XML listings. */
  images: string[];
}

/** One discovered listing address offered for bulk import. */
export interface ImportCandidate {
  /** Position in its list, "-", the address: unique within the list. */
  id: string;
  url: string;
  title: string;
  selected: boolean;
}

/** One parsed listing waiting in the bulk preview list. */
export interface ImportPreview {
  id: string;
  url: string;
  data: ParsedListing;
}
