import type { PropertyRecord, PropertyStatus } from "./property-record";

/** The customer a document is meant for; printed into that one document only. */
export interface CustomerDetails {
  customerName: string;
  customerPhone: string;
  customerEmail: string;
  customerNote: string;
}

/** A brochure of one record, or the list of every record of one status. */
export type PdfRequest =
  { kind: "record"; record: PropertyRecord } | { kind: "status"; status: PropertyStatus };

export function emptyCustomerDetails(): CustomerDetails {
  return { customerName: "", customerPhone: "", customerEmail: "", customerNote: "" };
}
