import type { jsPDF } from "jspdf";
import { notoSansBold, notoSansRegular } from "virtual:noto-sans-fonts";

/** The one font family of every PDF the application writes. */
export const pdfFontFamily = "NotoSans";

// The faces travel dotted (a "." every 120 characters); undotted once, when the script loads.
const regularBase64 = notoSansRegular.split(".").join("");
const boldBase64 = notoSansBold.split(".").join("");

/**
 * Puts both Noto Sans faces into a new document's file table, registers them as family `NotoSans`
 * ("normal" and "bold", Identity-H, so the text stays searchable) and selects "normal".
 */
export function registerPdfFonts(doc: jsPDF): void {
  doc.addFileToVFS("NotoSans-Regular.ttf", regularBase64);
  doc.addFileToVFS("NotoSans-Bold.ttf", boldBase64);
  doc.addFont("NotoSans-Regular.ttf", pdfFontFamily, "normal", undefined, "Identity-H");
  doc.addFont("NotoSans-Bold.ttf", pdfFontFamily, "bold", undefined, "Identity-H");
  doc.setFont(pdfFontFamily, "normal");
}
