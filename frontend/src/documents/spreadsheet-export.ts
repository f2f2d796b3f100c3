import type { PropertyRecord, PropertyStatus } from "../records/property-record";
import type { CompanySettings } from "../records/company-settings";
import { statusLabel } from "../records/status-rules";
import { buildExcelHtml } from "./spreadsheet-html";
import { spreadsheetQrDataUrl } from "./spreadsheet-qr";
import { saveSpreadsheet } from "./spreadsheet-save";
import {
  noStatusRecordsNotice,
  recordsOfStatus,
  statusListFileName,
  statusQrTarget,
} from "./status-documents";

/**
 * Makes the spreadsheet list of every record of `status` (list order, records as stored) and saves
 * it. With no such record only `showNotice` is called. Completes when the file is written or the
 * dialog was cancelled; a failing QR code, dialog or write is raised.
 */
export async function exportSpreadsheet(
  records: PropertyRecord[],
  settings: CompanySettings,
  status: PropertyStatus,
  showNotice: (text: string) => void,
): Promise<void> {
  const listed = recordsOfStatus(records, status);
  if (listed.length === 0) {
    showNotice(noStatusRecordsNotice(status));
    return;
  }
  const siteLink = statusQrTarget(settings, status);
  const qrImage = await spreadsheetQrDataUrl(siteLink);
  const html = buildExcelHtml(listed, status, qrImage, siteLink);
  await saveSpreadsheet(
    html,
    statusListFileName(status, listed.length, "xls"),
    `${statusLabel(status)} Excel listesini kaydet`,
  );
}
