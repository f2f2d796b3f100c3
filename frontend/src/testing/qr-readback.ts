/** For tests: the QR codes a reader finds on a page of a finished PDF, as a phone would see it printed. */
import type { jsPDF } from "jspdf";

import { withToolFolder } from "./tool-run";

// zbarimg's exit status when it read the picture but found no code in it.
const noCodeFound = 4;

/**
 * Renders page `page` (counted from 1) at 150 dpi with poppler's pdftoppm and returns the text of every
 * QR code that zbarimg decodes from the picture, none when it finds no code.
 */
export function qrCodesOnPage(doc: jsPDF, page: number): Promise<string[]> {
  return withToolFolder((folder) => {
    const pdf = folder.path("document.pdf");
    folder.node.writeFileSync(pdf, new Uint8Array(doc.output("arraybuffer")));
    const picture = folder.path("page");
    const pageText = String(page);
    folder.run("pdftoppm", [
      "-r",
      "150",
      "-f",
      pageText,
      "-l",
      pageText,
      "-png",
      "-singlefile",
      pdf,
      picture,
    ]);
    const found = folder.run(
      "zbarimg",
      ["--quiet", "--raw", "-Sdisable", "-Sqrcode.enable", `${picture}.png`],
      [0, noCodeFound],
    );
    return found.split("\n").filter((line) => line !== "");
  });
}
