/**
 * For tests: what a finished PDF shows, read back with poppler's pdftotext (text lines with their
 * places) and from the writer's uncompressed content streams (where each picture was placed).
 */
import type { jsPDF } from "jspdf";

// Node modules loaded by a name TypeScript does not resolve, so the browser program stays free of
// Node's types; only tests import this file.
const childProcessName = "node:child_process";
const fsName = "node:fs";
const osName = "node:os";
const pathName = "node:path";

export interface NodeModules {
  spawnSync(
    command: string,
    args: string[],
  ): { status: number | null; stdout: Buffer | string; stderr: Buffer | string; error?: Error };
  writeFileSync(path: string, data: Uint8Array): void;
  readFileSync(path: string): Uint8Array;
  mkdtempSync(prefix: string): string;
  rmSync(path: string, options: { recursive: boolean; force: boolean }): void;
  tmpdir(): string;
  join(...parts: string[]): string;
}

export async function nodeModules(): Promise<NodeModules> {
  const [cp, fs, os, path] = (await Promise.all(
    [childProcessName, fsName, osName, pathName].map((name) => import(/* @vite-ignore */ name)),
  )) as [Pick<NodeModules, "spawnSync">, NodeModules, NodeModules, NodeModules];
  return {
    spawnSync: cp.spawnSync,
    writeFileSync: fs.writeFileSync,
    readFileSync: fs.readFileSync,
    mkdtempSync: fs.mkdtempSync,
    rmSync: fs.rmSync,
    tmpdir: os.tmpdir,
    join: path.join,
  };
}

/** True when poppler's pdftotext can be run here. */
export async function hasPdftotext(): Promise<boolean> {
  const { spawnSync } = await nodeModules();
  return spawnSync("pdftotext", ["-v"]).status === 0;
}

/** One line of text as drawn: its words joined by single spaces, its left end and baseline in mm. */
export interface PdfLine {
  text: string;
  x: number;
  baseline: number;
  /** Font size in points. */
  size: number;
}

const mmPerPoint = 25.4 / 72;
// Noto Sans: ascender 1.069 em, descender 0.293 em; pdftotext's boxes span both.
const descentShare = 0.293 / 1.362;

function attribute(tag: string, name: string): number {
  const match = new RegExp(`${name}="([-0-9.]+)"`).exec(tag);
  return Number(match?.[1]);
}

function unescapeXml(text: string): string {
  return text
    .replaceAll("&lt;", "<")
    .replaceAll("&gt;", ">")
    .replaceAll("&quot;", '"')
    .replaceAll("&#39;", "'")
    .replaceAll("&amp;", "&");
}

/** Every text line of every page, in pdftotext's reading order. */
export async function pdfLines(doc: jsPDF): Promise<PdfLine[][]> {
  const node = await nodeModules();
  const folder = node.mkdtempSync(node.join(node.tmpdir(), "vitrova-pdf-"));
  try {
    const file = node.join(folder, "document.pdf");
    node.writeFileSync(file, new Uint8Array(doc.output("arraybuffer")));
    const result = node.spawnSync("pdftotext", ["-bbox-layout", file, "-"]);
    if (result.status !== 0) throw new Error("pdftotext failed");
    const xml = result.stdout.toString();
    return xml
      .split("<page ")
      .slice(1)
      .map((page) =>
        [...page.matchAll(/<line ([^>]*)>([\s\S]*?)<\/line>/g)].map(([, tag = "", body = ""]) => {
          const words = [...body.matchAll(/<word [^>]*>([^<]*)<\/word>/g)].map(([, word = ""]) =>
            unescapeXml(word),
          );
          const top = attribute(tag, "yMin");
          const bottom = attribute(tag, "yMax");
          return {
            text: words.join(" "),
            x: attribute(tag, "xMin") * mmPerPoint,
            baseline: (bottom - (bottom - top) * descentShare) * mmPerPoint,
            size: (bottom - top) / 1.362,
          };
        }),
      );
  } finally {
    node.rmSync(folder, { recursive: true, force: true });
  }
}

/** A picture as placed on a page, in mm from the top-left corner. */
export interface PlacedPicture {
  page: number;
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Every picture drawn, page by page (pages counted from 1), from the "cm … Do" operators. */
export function placedPictures(doc: jsPDF): PlacedPicture[] {
  const placed: PlacedPicture[] = [];
  const pageHeight = 297;
  for (let page = 1; page <= doc.getNumberOfPages(); page += 1) {
    const content = (doc.internal.pages as unknown as string[][])[page]?.join("\n") ?? "";
    for (const match of content.matchAll(
      /([-0-9.]+) 0 0 ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) cm\s+\/I\d+ Do/g,
    )) {
      const [width, height, left, bottom] = match
        .slice(1, 5)
        .map((n) => Number(n) * mmPerPoint) as [number, number, number, number];
      placed.push({ page, x: left, y: pageHeight - bottom - height, width, height });
    }
  }
  return placed;
}

/** A filled rectangle: its fill colour (0 to 255, as the writer rounded it) and place in mm. */
export interface FilledRect {
  color: [number, number, number];
  x: number;
  y: number;
  width: number;
  height: number;
}

/** The plain (not rounded) filled rectangles of one page (counted from 1), in drawing order. */
export function filledRects(doc: jsPDF, page: number): FilledRect[] {
  const lines = (doc.internal.pages as unknown as string[][])[page] ?? [];
  const rects: FilledRect[] = [];
  let color: [number, number, number] = [0, 0, 0];
  lines.forEach((line, index) => {
    const rgb = /^([0-9.]+) ([0-9.]+) ([0-9.]+) rg$/.exec(line);
    if (rgb) color = rgb.slice(1, 4).map((n) => Math.round(Number(n) * 255)) as typeof color;
    const grey = /^([0-9.]+) g$/.exec(line);
    if (grey) color = Array(3).fill(Math.round(Number(grey[1]) * 255)) as typeof color;
    const rect = /^([-0-9.]+) ([-0-9.]+) ([-0-9.]+) ([-0-9.]+) re$/.exec(line);
    if (rect && lines[index + 1] === "f") {
      const [left, top, width, height] = rect.slice(1, 5).map((n) => Number(n) * mmPerPoint) as [
        number,
        number,
        number,
        number,
      ];
      rects.push({ color, x: left, y: 297 - top, width, height: -height });
    }
  });
  return rects;
}
