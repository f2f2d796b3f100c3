import { describe, expect, it } from "vitest";

import { pictureTypeOf } from "./picture-signature";

/** The lead bytes, then the text in UTF-8. */
const bytes = (text: string, ...lead: number[]) =>
  Uint8Array.from([...lead, ...new TextEncoder().encode(text)]);

describe("pictureTypeOf", () => {
  it.each<[string, Uint8Array, string | null]>([
    ["PNG", bytes("\r\n\x1a\n", 0x89, 0x50, 0x4e, 0x47), "image/png"],
    ["JPEG with JFIF", bytes("\x00\x10JFIF", 0xff, 0xd8, 0xff, 0xe0), "image/jpeg"],
    ["JPEG starting with a comment", bytes("", 0xff, 0xd8, 0xff, 0xfe), "image/jpeg"],
    ["GIF87a", bytes("GIF87a\x01\x00\x01\x00"), "image/gif"],
    ["GIF89a", bytes("GIF89a\x01\x00\x01\x00"), "image/gif"],
    ["BMP", bytes("BM\x3a\x00\x00\x00"), "image/bmp"],
    ["WEBP", bytes("RIFF\x24\x00\x00\x00WEBPVP8 "), "image/webp"],
    ["SVG", bytes('<svg xmlns="http://www.w3.org/2000/svg"/>'), "image/svg+xml"],
    [
      "SVG after a byte-order mark, declaration, comment and doctype",
      bytes('\uFEFF<?xml version="1.0"?>\n<!-- cizim -->\n<!DOCTYPE svg>\n  <svg>'),
      "image/svg+xml",
    ],
    ["a text file", bytes("this is a note, renamed .jpg"), null],
    ["an HTML page holding an SVG", bytes("<html><body><svg></svg></body></html>"), null],
    ["an element only named like svg", bytes("<svgx/>"), null],
    ["an unclosed comment before the SVG", bytes("<!-- <svg>"), null],
    ["RIFF that is no WEBP", bytes("RIFF\x24\x00\x00\x00WAVEfmt "), null],
    ["half a PNG signature", bytes("", 0x89, 0x50), null],
    ["nothing", new Uint8Array(), null],
  ])("%s", (_name, input, type) => {
    expect(pictureTypeOf(input)).toBe(type);
  });
});
