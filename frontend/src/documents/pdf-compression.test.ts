import { describe, expect, it } from "vitest";

import { defaultSettings } from "../records/company-settings";
import { makeRecord } from "../testing/record-fixtures";
import { buildBrochurePdf } from "./brochure-pdf";
import { magickPicture } from "../testing/magick-fixture";
import { dictionaryEntry, pdfStreams } from "../testing/pdf-streams";
import { pngDataUrl } from "../testing/png-fixture";
import { buildStatusListPdf } from "./status-list-pdf";

const zlibName = "node:zlib";
const { inflateSync } = (await import(/* @vite-ignore */ zlibName)) as {
  inflateSync(data: Uint8Array): Uint8Array;
};

const jpeg = await magickPicture(
  ["-size", "320x240", "gradient:#8b5e3c-#f5ede3", "-quality", "80"],
  "photo.jpg",
  "image/jpeg",
);
// A photo with transparency, stored as RGB pixels and a separate mask.
const transparentPng = await magickPicture(
  [
    "-size",
    "1200x800",
    "gradient:#1c2632-#dcc7b2",
    "-alpha",
    "set",
    "-channel",
    "A",
    "-evaluate",
    "set",
    "60%",
  ],
  "PNG32:photo.png",
  "image/png",
);
const greyPng = await pngDataUrl(800, 600);
const logo = await pngDataUrl(120, 120);

// Each document with the pixel widths of the pictures it holds: the transparent photo and its mask,
// the grey photo, the QR code, and the brochure's logo.
const builders = [
  [
    "brochure",
    [120, 180, 800, 1200, 1200],
    () =>
      buildBrochurePdf(makeRecord({ images: [transparentPng.dataUrl, jpeg.dataUrl, greyPng] }), {
        ...defaultSettings(),
        logo,
      }),
  ],
  [
    "portfolio list",
    [180, 800, 1200, 1200],
    () =>
      buildStatusListPdf(
        [makeRecord({ images: [jpeg.dataUrl, transparentPng.dataUrl, greyPng] })],
        defaultSettings(),
        undefined,
        "https://www.doruvan-emlak.example/satilik",
      ),
  ],
] as const;

describe("stream compression", () => {
  it.each(builders)(
    "%s: JPEG photos as they were, every other stream Flate",
    async (_name, pictureWidths, build) => {
      const file = new Uint8Array((await build()).output("arraybuffer"));
      const streams = pdfStreams(file);
      const jpegs = streams.filter(
        (s) => dictionaryEntry(s.dictionary, "/Filter") === "/DCTDecode",
      );
      expect(jpegs.map((s) => s.data)).toEqual([jpeg.bytes]);

      const others = streams.filter((s) => !jpegs.includes(s));
      // Page contents, two font subsets with their Unicode maps, and the pictures' pixels and masks.
      expect(others.length).toBeGreaterThan(6);
      for (const stream of others) {
        expect(dictionaryEntry(stream.dictionary, "/Filter")).toBe("/FlateDecode");
        const plain = inflateSync(stream.data);
        const width = Number(dictionaryEntry(stream.dictionary, "/Width"));
        if (!width) continue;
        // Predicted rows: one filter byte and the row's samples, eight bits each.
        const colours = Number(/\/Colors (\d)/.exec(stream.dictionary)?.[1] ?? 1);
        const height = Number(dictionaryEntry(stream.dictionary, "/Height"));
        expect(plain.length).toBe(height * (1 + width * colours));
      }
      const widths = others.map((s) => Number(dictionaryEntry(s.dictionary, "/Width") ?? 0));
      expect(widths.filter((width) => width > 0).sort((a, b) => a - b)).toEqual(pictureWidths);
      // Stored raw, the two PNG photos alone would take 3.8 MB.
      expect(file.length).toBeLessThan(150_000 + jpeg.bytes.length);
    },
  );
});
