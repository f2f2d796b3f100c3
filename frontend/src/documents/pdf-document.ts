import { jsPDF } from "jspdf";

import { registerPdfFonts } from "./pdf-fonts";
import type { Rgb } from "./pdf-palette";

/** A new A4 portrait document in millimetres, writing only the fonts it uses, Noto Sans selected. */
export function newPdfDocument(): jsPDF {
  const doc = new jsPDF({
    orientation: "portrait",
    unit: "mm",
    format: "a4",
    putOnlyUsedFonts: true,
  });
  registerPdfFonts(doc);
  return doc;
}

/** Fills the whole A4 page with one colour. */
export function fillPage(doc: jsPDF, color: Rgb): void {
  doc.setFillColor(...color);
  doc.rect(0, 0, 210, 297, "F");
}
