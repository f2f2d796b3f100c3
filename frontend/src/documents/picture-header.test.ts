import { describe, expect, it } from "vitest";

import { magickPicture } from "../testing/magick-fixture";
import { pngDataUrl } from "../testing/png-fixture";
import { undecodablePicture } from "./picture-header";

const jpeg = await magickPicture(["-size", "8x6", "xc:#3a6ea5"], "photo.jpg", "image/jpeg");
const gif = await magickPicture(["-size", "8x6", "xc:#3a6ea5"], "photo.gif", "image/gif");
const png = await pngDataUrl(8, 6);

function dataUrl(mime: string, bytes: Uint8Array): string {
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return `data:${mime};base64,${btoa(binary)}`;
}

/** The JPEG with the frame header's width (two bytes at 7 after its marker) set to zero. */
function jpegWithoutWidth(): Uint8Array {
  const bytes = jpeg.bytes.slice();
  const frame = bytes.findIndex((byte, index) => byte === 0xff && bytes[index + 1] === 0xc0);
  bytes[frame + 7] = 0;
  bytes[frame + 8] = 0;
  return bytes;
}

/** The PNG with its image header's width set to zero. */
function pngWithoutWidth(): string {
  const binary = atob(png.slice(png.indexOf(",") + 1));
  return `data:image/png;base64,${btoa(binary.slice(0, 16) + "\0\0\0\0" + binary.slice(20))}`;
}

describe("undecodablePicture", () => {
  it.each<[string, string]>([
    ["a PNG", png],
    ["a JPEG", jpeg.dataUrl],
    ["a GIF", gif.dataUrl],
    ["a PNG under a JPEG type: the bytes decide", png.replace("image/png", "image/jpeg")],
    ["a web address, which the writer loads itself", "https://depo.test/1.jpg"],
  ])("passes %s", (_name, picture) => {
    expect(undecodablePicture(picture)).toBeNull();
  });

  it.each<[string, string]>([
    ["a text file named as JPEG", `data:image/jpeg;base64,${btoa("this is a note")}`],
    ["an SVG named as JPEG", `data:image/jpeg;base64,${btoa("<svg></svg>")}`],
    ["a JPEG cut before its frame header", dataUrl("image/jpeg", jpeg.bytes.slice(0, 40))],
    [
      "a JPEG start followed by text",
      `data:image/jpeg;base64,${btoa("\xff\xd8\xff\xe0 not a jpeg")}`,
    ],
    ["a JPEG whose frame has no width", dataUrl("image/jpeg", jpegWithoutWidth())],
    ["a PNG cut inside its image header", png.slice(0, 40)],
    ["a PNG whose image header has no width", pngWithoutWidth()],
    ["a PNG signature alone", "data:image/png;base64,AAAA"],
    ["a payload that is no base64", "data:image/jpeg;base64,%%%"],
  ])("refuses %s", (_name, picture) => {
    expect(undecodablePicture(picture)).toEqual(expect.any(String));
  });
});
