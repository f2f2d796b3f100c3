import { describe, expect, it } from "vitest";
import { notoSansBold, notoSansRegular } from "virtual:noto-sans-fonts";

import { newPdfDocument } from "./pdf-document";
import { hasPdftotext, pdfLines } from "../testing/pdf-inspection";
import { drawText } from "./pdf-text";

const pdftotext = await hasPdftotext();

describe("the embedded faces", () => {
  it.each([
    ["regular", notoSansRegular],
    ["bold", notoSansBold],
  ])("%s travels as TrueType base64 with a dot after every 120 characters", (_, dotted) => {
    const pieces = dotted.split(".");
    expect(pieces.length).toBeGreaterThan(1000);
    expect(pieces.slice(0, -1).every((piece) => piece.length === 120)).toBe(true);
    expect(pieces.at(-1)?.length).toBeLessThanOrEqual(120);
    // The TrueType outline signature 0x00010000, base64 "AAEAAA".
    expect(pieces[0]?.startsWith("AAEAAA")).toBe(true);
  });

  it.skipIf(!pdftotext)(
    "write Turkish text that reads back from the PDF in both faces",
    async () => {
      const doc = newPdfDocument();
      drawText(doc, "Çatı katı, İzmir", 20, 20, { face: "normal", size: 12, color: [0, 0, 0] });
      drawText(doc, "Şöğüç ıİ", 20, 40, { face: "bold", size: 12, color: [0, 0, 0] });
      const [page] = await pdfLines(doc);
      expect(page?.map((line) => line.text)).toEqual(["Çatı katı, İzmir", "Şöğüç ıİ"]);
      expect(doc.getFontList()).toHaveProperty("NotoSans", ["normal", "bold"]);
    },
  );

  it("writes only the faces a document used, no standard font", () => {
    const doc = newPdfDocument();
    drawText(doc, "Ilan", 20, 20, { face: "normal", size: 12, color: [0, 0, 0] });
    const output = doc.output();
    expect(output.match(/\/FontFile2 /g)).toHaveLength(1);
    expect(output).not.toContain("/Helvetica");
  });
});
