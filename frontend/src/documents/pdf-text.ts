import type { jsPDF } from "jspdf";

import { pdfFontFamily } from "./pdf-fonts";
import type { Rgb } from "./pdf-palette";
import { wrapText } from "./wrap-text";

/** The face, size (points) and colour a text is drawn in. */
export interface TextStyle {
  face: "normal" | "bold";
  size: number;
  color: Rgb;
}

/** Millimetres per point. */
export const millimetresPerPoint = 25.4 / 72;

export function setTextStyle(doc: jsPDF, style: TextStyle): void {
  doc.setFont(pdfFontFamily, style.face);
  doc.setFontSize(style.size);
  doc.setTextColor(...style.color);
}

/** The text's lines within `width` mm, measured in the document's current face and size. */
export function wrappedLines(doc: jsPDF, text: string, width: number): string[] {
  return wrapText(text, width, (line) => doc.getTextWidth(line));
}

export interface TextLayout {
  /** Wrap to this width in millimetres; without it the text is one line as given. */
  width?: number;
  /** Keep only this many of the wrapped lines. */
  maxLines?: number;
  /** Line distance as a multiple of the font size; 1.15 unless given. */
  lineHeightFactor?: number;
}

/**
 * Draws a text with its first baseline at (x, y) mm, wrapped and cut as `layout` asks, the lines
 * one below the other. Returns the number of lines drawn (at least one).
 */
export function drawText(
  doc: jsPDF,
  text: string,
  x: number,
  y: number,
  style: TextStyle,
  layout: TextLayout = {},
): number {
  setTextStyle(doc, style);
  let lines = layout.width === undefined ? [text] : wrappedLines(doc, text, layout.width);
  if (layout.maxLines !== undefined) lines = lines.slice(0, layout.maxLines);
  doc.text(lines, x, y, { lineHeightFactor: layout.lineHeightFactor ?? 1.15 });
  return lines.length;
}
