import type { jsPDF } from "jspdf";

import { imageFormatOf } from "./image-format";
import { undecodablePicture } from "./picture-header";
import { drawText } from "./pdf-text";

const panelText = [40, 52, 71] as const;

/** Where a picture goes inside its box, in millimetres. */
export interface PlacedImage {
  x: number;
  y: number;
  width: number;
  height: number;
}

/**
 * A picture of pw × ph pixels scaled to touch two opposite sides of the box (x, y, w, h) and centred
 * along the other axis. A width or height of zero counts as the box's own.
 */
export function fitImageInBox(
  pixelWidth: number,
  pixelHeight: number,
  x: number,
  y: number,
  w: number,
  h: number,
): PlacedImage {
  const pw = pixelWidth || w;
  const ph = pixelHeight || h;
  const scale = Math.min(w / pw, h / ph);
  const width = pw * scale;
  const height = ph * scale;
  return { x: x + (w - width) / 2, y: y + (h - height) / 2, width, height };
}

/**
 * Draws a picture in the box (x, y, w, h) mm. An SVG is shown as the "Gorsel Onizleme" panel with the
 * caption; any other picture sits fitted and centred on a light panel, or stretched over the box when
 * its size cannot be read or it cannot be placed. A failure of that stretched placing propagates.
 */
export function drawImageBox(
  doc: jsPDF,
  picture: string,
  x: number,
  y: number,
  w: number,
  h: number,
  caption: string,
): void {
  const format = imageFormatOf(picture);
  if (format === "SVG") {
    doc.setFillColor(221, 202, 177);
    doc.roundedRect(x, y, w, h, 6, 6, "F");
    drawText(doc, "Gorsel Onizleme", x + 8, y + 16, { face: "bold", size: 18, color: panelText });
    drawText(
      doc,
      caption,
      x + 8,
      y + 28,
      { face: "normal", size: 12, color: panelText },
      {
        width: w - 16,
      },
    );
    return;
  }
  try {
    const { width, height } = decodablePictureProperties(doc, picture);
    const placed = fitImageInBox(width, height, x, y, w, h);
    doc.setFillColor(238, 232, 222);
    doc.roundedRect(x, y, w, h, 6, 6, "F");
    doc.addImage(picture, format, placed.x, placed.y, placed.width, placed.height);
  } catch {
    // A picture the writer cannot decode fails here too: embedded, it would damage the document.
    throwIfUndecodable(picture);
    doc.addImage(picture, format, x, y, w, h);
  }
}

function throwIfUndecodable(picture: string): void {
  const reason = undecodablePicture(picture);
  if (reason !== null) throw new Error(reason);
}

/**
 * The writer reads a size of 0 × 0 from bytes it cannot decode and would embed them as they are;
 * such a picture fails before that.
 */
function decodablePictureProperties(doc: jsPDF, picture: string) {
  throwIfUndecodable(picture);
  return doc.getImageProperties(picture);
}
