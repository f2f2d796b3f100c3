import type { jsPDF } from "jspdf";
import QRCode from "qrcode";

/** The quiet zone that ISO/IEC 18004 asks for around a QR code, in modules. */
export const quietZoneModules = 4;

/**
 * The QR code of a text (a web address) as a PNG data URL: 180 × 180 pixels, level M, dark "#1c2632"
 * on "#ffffff", the modules inside a white quiet zone four modules wide. Readers need that zone to
 * find the code, and the image carries it itself because the brochure covers draw the code on a band
 * as dark as its modules. Rejects on an empty text or one too long for any QR version.
 */
export function qrDataUrl(text: string): Promise<string> {
  return QRCode.toDataURL(text, {
    errorCorrectionLevel: "M",
    margin: quietZoneModules,
    width: 180,
    color: { dark: "#1c2632", light: "#ffffff" },
  });
}

/** The QR code at the top right of a document's first page: (176, 12), 18 × 18 mm. */
export function drawTopQr(doc: jsPDF, qr: string): void {
  doc.addImage(qr, "PNG", 176, 12, 18, 18);
}

/** The footer of a later page: a rule at y 279 from x 14 to 196 and a 16 mm QR code at (176, 281). */
export function drawFooter(doc: jsPDF, qr: string): void {
  doc.setDrawColor(205, 191, 172);
  doc.line(14, 279, 196, 279);
  doc.addImage(qr, "PNG", 176, 281, 16, 16);
}
