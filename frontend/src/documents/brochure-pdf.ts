import type { jsPDF } from "jspdf";

import type { PropertyRecord } from "../records/property-record";
import { defaultRecordQrUrl } from "../records/build-settings";
import type { CompanySettings } from "../records/company-settings";
import {
  brochureDetailLines,
  brochureFileName,
  companyContactLine,
  customerContactLine,
  hasCustomerDetails,
  printedDescription,
} from "./brochure-lines";
import { applyCustomerDetails } from "./customer-details";
import { drawImageBox } from "./draw-image-box";
import { fillPage, newPdfDocument } from "./pdf-document";
import type { PdfPalette, Rgb } from "./pdf-palette";
import { pdfPaletteFor } from "./pdf-palette";
import type { CustomerDetails } from "../records/pdf-request";
import { drawText } from "./pdf-text";
import { imagesOrPlaceholder } from "../records/placeholder-image";
import { drawFooter, drawTopQr, qrDataUrl } from "./qr-code";
import { savePdf } from "./save-pdf";

const laterPageBackground: Rgb = [249, 246, 241];
const headingColor: Rgb = [35, 35, 35];
const customerColor: Rgb = [28, 38, 50];

/**
 * The brochure of one record: cover page in the settings' theme, description page, one page for each
 * further photo. Without details the record's own customer fields print. Rejects when the QR code
 * cannot be made or a picture cannot be placed even stretched.
 */
export async function buildBrochurePdf(
  record: PropertyRecord,
  settings: CompanySettings,
  details?: CustomerDetails,
): Promise<jsPDF> {
  const copy = applyCustomerDetails(record, details);
  const doc = newPdfDocument();
  const photos = imagesOrPlaceholder(copy);
  const palette = pdfPaletteFor(settings);
  const qr = await qrDataUrl(settings.recordQrUrl || defaultRecordQrUrl);

  drawCover(doc, copy, settings, palette, photos[0] ?? "", qr);
  doc.addPage();
  drawDescriptionPage(doc, copy, qr);
  photos.slice(1).forEach((photo, index) => {
    doc.addPage();
    drawPhotoPage(doc, copy, photo, index + 2, qr);
  });
  return doc;
}

/** Builds the brochure and saves it as "{listing number slug}-{title slug}.pdf". */
export async function saveBrochurePdf(
  record: PropertyRecord,
  settings: CompanySettings,
  details?: CustomerDetails,
): Promise<void> {
  const doc = await buildBrochurePdf(record, settings, details);
  await savePdf(doc, brochureFileName(record));
}

function drawCover(
  doc: jsPDF,
  copy: PropertyRecord,
  settings: CompanySettings,
  palette: PdfPalette,
  coverPhoto: string,
  qr: string,
): void {
  fillPage(doc, palette.surface);
  doc.setFillColor(...palette.brand);
  doc.rect(0, 0, 210, settings.pdfTheme === "quick" ? 34 : 46, "F");

  const hasLogo = settings.logo !== "";
  if (hasLogo) drawImageBox(doc, settings.logo, 16, 12, 22, 22, settings.companyName);
  drawTopQr(doc, qr);

  const headerX = hasLogo ? 44 : 16;
  const headerColor: Rgb = settings.pdfTheme === "minimal" ? [28, 38, 50] : [255, 255, 255];
  drawText(doc, settings.companyName || "Vitrova", headerX, 20, {
    face: "bold",
    size: 16,
    color: headerColor,
  });
  const contact = companyContactLine(settings);
  if (contact !== "") {
    drawText(doc, contact, headerX, 30, { face: "normal", size: 10, color: headerColor });
  }

  doc.setFillColor(221, 202, 177);
  doc.roundedRect(14, 52, 182, 82, 8, 8, "F");
  drawImageBox(doc, coverPhoto, 18, 56, 174, 74, copy.title);

  const titleLines = drawText(
    doc,
    copy.title,
    18,
    148,
    { face: "bold", size: 18, color: headingColor },
    { width: 174, maxLines: 3 },
  );
  // The 8.5 mm step holds even when a detail line wraps onto a second line.
  let y = 148 + 8 * titleLines + 4;
  for (const line of brochureDetailLines(copy)) {
    drawText(doc, line, 18, y, { face: "bold", size: 13.5, color: palette.accent }, { width: 174 });
    y += 8.5;
  }

  if (hasCustomerDetails(copy)) {
    doc.setFillColor(255, 255, 255);
    doc.roundedRect(18, 262, 174, 20, 4, 4, "F");
    const name = copy.customerName === "" ? "-" : copy.customerName;
    drawText(doc, `Musteri: ${name}`, 22, 270, { face: "bold", size: 10, color: customerColor });
    drawText(
      doc,
      customerContactLine(copy),
      22,
      276,
      { face: "normal", size: 10, color: customerColor },
      { width: 164 },
    );
  }
}

function drawDescriptionPage(doc: jsPDF, copy: PropertyRecord, qr: string): void {
  fillPage(doc, laterPageBackground);
  drawText(doc, "Portfoy Aciklamasi", 18, 22, { face: "bold", size: 16, color: headingColor });
  doc.setDrawColor(185, 158, 126);
  doc.line(18, 28, 192, 28);
  drawText(
    doc,
    printedDescription(copy),
    18,
    42,
    { face: "bold", size: 13.5, color: [58, 58, 58] },
    { width: 170, maxLines: 24, lineHeightFactor: 1.45 },
  );
  drawFooter(doc, qr);
}

function drawPhotoPage(
  doc: jsPDF,
  copy: PropertyRecord,
  photo: string,
  position: number,
  qr: string,
): void {
  fillPage(doc, laterPageBackground);
  drawText(
    doc,
    `${copy.title} - Gorsel ${position}`,
    18,
    18,
    { face: "bold", size: 15, color: headingColor },
    { width: 174, maxLines: 2 },
  );
  drawImageBox(doc, photo, 18, 38, 174, 206, copy.title);
  drawText(doc, `${copy.city} / ${copy.district} - ${copy.price}`, 18, 262, {
    face: "normal",
    size: 10,
    color: [100, 100, 100],
  });
  drawFooter(doc, qr);
}
