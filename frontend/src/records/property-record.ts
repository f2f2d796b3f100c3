/** For sale or for rent, stored without Turkish letters. */
export type PropertyStatus = "Satilik" | "Kiralik";

/** One listing of the portfolio. Every field is text except the photo list and the optional change time. */
export interface PropertyRecord {
  id: string;
  listingNo: string;
  propertyAuthorizationNo: string;
  eidsNo: string;
  title: string;
  price: string;
  city: string;
  district: string;
  status: PropertyStatus;
  squareMeters: string;
  rooms: string;
  bathrooms: string;
  floor: string;
  parking: string;
  elevator: string;
  heating: string;
  siteName: string;
  deedStatus: string;
  ownerName: string;
  ownerPhone: string;
  ownerEmail: string;
  ownerNote: string;
  customerName: string;
  customerPhone: string;
  customerEmail: string;
  customerNote: string;
  description: string;
  /** Photos in order, the first being the cover: data URLs, or remote URLs after a workspace push. */
  images: string[];
  createdAt: string;
  updatedAt?: string;
}
