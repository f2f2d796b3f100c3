import { describe, expect, it } from "vitest";

import { drawImageBox, fitImageInBox } from "./draw-image-box";
import { newPdfDocument } from "./pdf-document";
import { hasPdftotext, pdfLines, placedPictures } from "../testing/pdf-inspection";
import { placeholderImage } from "../records/placeholder-image";
import { pngDataUrl } from "../testing/png-fixture";

const pdftotext = await hasPdftotext();

describe("fitImageInBox", () => {
  it.each([
    // pixels, box → placed
    [[1000, 500], [18, 56, 174, 74], { x: 31, y: 56, width: 148, height: 74 }],
    [[500, 1000], [0, 0, 100, 100], { x: 25, y: 0, width: 50, height: 100 }],
    [[2000, 100], [10, 10, 100, 100], { x: 10, y: 57.5, width: 100, height: 5 }],
    [[10, 10], [0, 0, 50, 20], { x: 15, y: 0, width: 20, height: 20 }],
    // A side that reads as zero counts as the box's own.
    [[0, 0], [5, 5, 40, 30], { x: 5, y: 5, width: 40, height: 30 }],
    [[0, 60], [0, 0, 40, 30], { x: 10, y: 0, width: 20, height: 30 }],
  ] as const)("%j in %j", ([pw, ph], [x, y, w, h], placed) => {
    const result = fitImageInBox(pw, ph, x, y, w, h);
    for (const key of ["x", "y", "width", "height"] as const) {
      expect(result[key]).toBeCloseTo(placed[key], 9);
    }
  });
});

describe("drawImageBox", () => {
  it("places a photo fitted and centred in its box", async () => {
    const doc = newPdfDocument();
    drawImageBox(doc, await pngDataUrl(1000, 500), 18, 56, 174, 74, "Baslik");
    const [placed] = placedPictures(doc);
    expect(placed?.x).toBeCloseTo(31, 3);
    expect(placed?.y).toBeCloseTo(56, 3);
    expect(placed?.width).toBeCloseTo(148, 3);
    expect(placed?.height).toBeCloseTo(74, 3);
  });

  it.skipIf(!pdftotext)(
    "shows an SVG as the preview panel with the wrapped caption, never the picture",
    async () => {
      const doc = newPdfDocument();
      const caption = "Deniz manzarali genis bahceli mustakil villa";
      drawImageBox(doc, placeholderImage(caption, "#dcc7b2"), 20, 30, 60, 40, caption);
      expect(placedPictures(doc)).toEqual([]);
      const [page] = await pdfLines(doc);
      expect(page?.map((line) => line.text)).toEqual([
        "Gorsel Onizleme",
        "Deniz manzarali genis",
        "bahceli mustakil villa",
      ]);
      expect(page?.[0]?.x).toBeCloseTo(28, 0);
      expect(page?.[0]?.baseline).toBeCloseTo(46, 0);
      expect(page?.[1]?.baseline).toBeCloseTo(58, 0);
    },
  );

  it("fails when the picture cannot be placed even stretched", () => {
    const doc = newPdfDocument();
    expect(() => drawImageBox(doc, "data:image/png;base64,AAAA", 0, 0, 10, 10, "")).toThrow();
  });
});
