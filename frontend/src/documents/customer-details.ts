import type { PropertyRecord } from "../records/property-record";
import type { CustomerDetails } from "../records/pdf-request";

/**
 * The record as one document prints it. Without details, the record itself; with details (even four
 * empty ones) a copy whose four customer fields are the details, trimmed. The record is not changed.
 */
export function applyCustomerDetails(
  record: PropertyRecord,
  details?: CustomerDetails,
): PropertyRecord {
  if (!details) return record;
  return {
    ...record,
    customerName: details.customerName.trim(),
    customerPhone: details.customerPhone.trim(),
    customerEmail: details.customerEmail.trim(),
    customerNote: details.customerNote.trim(),
  };
}
