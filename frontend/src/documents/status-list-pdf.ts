import type { jsPDF } from "jspdf";

import type { PropertyRecord } from "../records/property-record";
import type { CompanySettings } from "../records/company-settings";
import { printedDescription } from "./brochure-lines";
import { applyCustomerDetails } from "./customer-details";
import { drawImageBox } from "./draw-image-box";
import { fillPage, newPdfDocument } from "./pdf-document";
import type { Rgb } from "./pdf-palette";
import type { CustomerDetails } from "../records/pdf-request";
import { drawText } from "./pdf-text";
import { imagesOrPlaceholder } from "../records/placeholder-image";
import { drawFooter, drawTopQr, qrDataUrl } from "./qr-code";
import { savePdf } from "./save-pdf";
import { photoPageGroups, statusListDetailLines } from "./status-list-lines";

const labelColor: Rgb = [120, 90, 58];
const headingColor: Rgb = [39, 39, 39];
/** Photo slots of a photo page, filled in this order: x, y of each 88 × 98 mm box. */
const photoSlots = [
  [14, 40],
  [108, 40],
  [14, 156],
  [108, 156],
] as const;

/**
 * The portfolio list of the given records, in the given order: per record a record page and a photo
 * page for every four further photos. Throws when the QR code cannot be made, a picture cannot be
 * placed even stretched, or a record's `createdAt` is not a date.
 */
export async function buildStatusListPdf(
  records: PropertyRecord[],
  settings: CompanySettings,
  details: CustomerDetails | undefined,
  qrTarget: string,
): Promise<jsPDF> {
  const doc = newPdfDocument();
  const qr = await qrDataUrl(qrTarget);
  records.forEach((record, index) => {
    const copy = applyCustomerDetails(record, details);
    const photos = imagesOrPlaceholder(copy);
    if (index > 0) doc.addPage();
    drawPageFrame(doc, settings, qr);
    drawRecordPage(doc, copy, photos[0] ?? "", index + 1, settings);
    for (const group of photoPageGroups(photos)) {
      doc.addPage();
      drawPageFrame(doc, settings, qr);
      drawPhotoPage(doc, copy, group, index + 1);
    }
  });
  return doc;
}

/**
 * Builds the list and saves it under `fileName`. An empty record list does nothing. Nothing is saved
 * when building fails; a cancelled save dialog completes normally.
 */
export async function saveStatusListPdf(
  records: PropertyRecord[],
  settings: CompanySettings,
  details: CustomerDetails | undefined,
  fileName: string,
  qrTarget: string,
): Promise<void> {
  if (records.length === 0) return;
  const doc = await buildStatusListPdf(records, settings, details, qrTarget);
  await savePdf(doc, fileName);
}

/** Background, the QR code (top right on the first page, in the footer elsewhere) and the header. */
function drawPageFrame(doc: jsPDF, settings: CompanySettings, qr: string): void {
  fillPage(doc, [244, 237, 225]);
  if (doc.getNumberOfPages() === 1) drawTopQr(doc, qr);
  else drawFooter(doc, qr);
  drawText(doc, settings.companyName || "Emlak Portfoy Listesi", 14, 10, {
    face: "bold",
    size: 11,
    color: [28, 38, 50],
  });
}

function drawRecordPage(
  doc: jsPDF,
  copy: PropertyRecord,
  firstPhoto: string,
  position: number,
  settings: CompanySettings,
): void {
  // Read first: a creation time that is not a date fails the list before this page is drawn.
  const detailLines = statusListDetailLines(copy, settings);
  drawImageBox(doc, firstPhoto, 14, 18, 78, 68, copy.title);
  drawText(doc, `${position}. ILAN`, 100, 20, { face: "bold", size: 11, color: labelColor });
  const titleLines = drawText(
    doc,
    copy.title,
    100,
    28,
    { face: "bold", size: 14.5, color: [33, 33, 33] },
    { width: 70, maxLines: 4, lineHeightFactor: 1.1 },
  );
  let y = 28 + 5.8 * titleLines + 5;
  for (const line of detailLines) {
    const drawn = drawText(
      doc,
      line,
      100,
      y,
      { face: "bold", size: 11.5, color: [87, 74, 61] },
      { width: 96, lineHeightFactor: 1.2 },
    );
    y += 5.8 * drawn;
  }
  doc.setDrawColor(185, 158, 126);
  doc.line(14, 98, 196, 98);
  drawText(doc, "Portfoy Aciklamasi", 14, 110, { face: "bold", size: 14, color: headingColor });
  drawText(
    doc,
    printedDescription(copy),
    14,
    120,
    { face: "normal", size: 10.5, color: [58, 58, 58] },
    { width: 182, maxLines: 25, lineHeightFactor: 1.28 },
  );
}

function drawPhotoPage(doc: jsPDF, copy: PropertyRecord, group: string[], position: number): void {
  drawText(doc, `${position}. ILAN`, 14, 18, { face: "bold", size: 11, color: labelColor });
  drawText(
    doc,
    `${copy.title} - Diger Gorseller`,
    14,
    28,
    { face: "bold", size: 14, color: headingColor },
    { width: 178, maxLines: 2, lineHeightFactor: 1.15 },
  );
  group.forEach((photo, slot) => {
    const place = photoSlots[slot];
    if (place) drawImageBox(doc, photo, place[0], place[1], 88, 98, copy.title);
  });
}
