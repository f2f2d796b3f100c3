import { jsPDF } from "jspdf";

import { registerPdfFonts } from "./pdf-fonts";
import type { Rgb } from "./pdf-palette";

/**
 * A new A4 portrait document in millimetres, writing only the fonts it uses, Noto Sans selected.
 * Every stream is Flate-compressed: page contents, fonts, and the pixels of PNG pictures, which the
 * writer otherwise stores raw (a 21 KB PNG photo took 7.8 MB). JPEG photos keep their own bytes.
 */
export function newPdfDocument(): jsPDF {
  const doc = new jsPDF({
    orientation: "portrait",
    unit: "mm",
    format: "a4",
    putOnlyUsedFonts: true,
    compress: true,
  });
  registerPdfFonts(doc);
  return doc;
}

/** Fills the whole A4 page with one colour. */
export function fillPage(doc: jsPDF, color: Rgb): void {
  doc.setFillColor(...color);
  doc.rect(0, 0, 210, 297, "F");
}
