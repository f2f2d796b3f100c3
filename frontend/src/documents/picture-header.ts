import type { PictureType } from "../lib/picture-signature";
import { pictureTypeOf, signatureLength } from "../lib/picture-signature";

/** The bytes of a data URL's payload as a binary string; null when its base64 does not decode. */
function payloadOf(dataUrl: string): string | null {
  const comma = dataUrl.indexOf(",");
  if (comma < 0) return null;
  const payload = dataUrl.slice(comma + 1);
  if (!dataUrl.slice(0, comma).trim().endsWith("base64")) return unescape(payload);
  try {
    return atob(payload.trim());
  } catch {
    return null;
  }
}

function bytesOf(binary: string, length: number): Uint8Array {
  const count = Math.min(binary.length, length);
  const bytes = new Uint8Array(count);
  for (let index = 0; index < count; index += 1) bytes[index] = binary.charCodeAt(index);
  return bytes;
}

const u16 = (binary: string, at: number) =>
  (binary.charCodeAt(at) << 8) | binary.charCodeAt(at + 1);
const u32 = (binary: string, at: number) => u16(binary, at) * 65536 + u16(binary, at + 2);

// Start-of-frame markers: C0 to CF but DHT (C4), JPG (C8) and DAC (CC), which carry no frame.
const isFrameMarker = (marker: number) =>
  marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc;
const isStandalone = (marker: number) => marker === 0x01 || (marker >= 0xd0 && marker <= 0xd7);

/**
 * True when the segments from the start of image lead to a frame header with a width, a height and
 * one, three or four components before the scan or the end: the header the writer reads.
 */
function hasJpegFrame(binary: string): boolean {
  let at = 2;
  while (at + 4 <= binary.length) {
    if (binary.charCodeAt(at) !== 0xff) return false;
    const marker = binary.charCodeAt(at + 1);
    if (marker === 0xff) {
      at += 1; // a fill byte before the marker
      continue;
    }
    if (isStandalone(marker)) {
      at += 2;
      continue;
    }
    if (marker === 0xda || marker === 0xd9) return false;
    const length = u16(binary, at + 2);
    if (length < 2 || at + 2 + length > binary.length) return false;
    if (isFrameMarker(marker)) {
      if (length < 8) return false;
      const height = u16(binary, at + 5);
      const width = u16(binary, at + 7);
      const components = binary.charCodeAt(at + 9);
      return width > 0 && height > 0 && [1, 3, 4].includes(components);
    }
    at += 2 + length;
  }
  return false;
}

// Bit depths a PNG colour type allows.
const pngDepths: Record<number, number[]> = {
  0: [1, 2, 4, 8, 16],
  2: [8, 16],
  3: [1, 2, 4, 8],
  4: [8, 16],
  6: [8, 16],
};

/** True when the full signature is followed by an image header with a size and a valid depth. */
function hasPngHeader(binary: string): boolean {
  if (binary.slice(0, 8) !== "\x89PNG\r\n\x1a\n") return false;
  if (u32(binary, 8) !== 13 || binary.slice(12, 16) !== "IHDR" || binary.length < 33) return false;
  const depth = binary.charCodeAt(24);
  const colourType = binary.charCodeAt(25);
  return u32(binary, 16) > 0 && u32(binary, 20) > 0 && !!pngDepths[colourType]?.includes(depth);
}

/** True when the logical screen (little-endian width and height after the signature) is not empty. */
const hasGifScreen = (binary: string) =>
  binary.length >= 13 &&
  (binary.charCodeAt(6) | binary.charCodeAt(7)) !== 0 &&
  (binary.charCodeAt(8) | binary.charCodeAt(9)) !== 0;

const headerChecks: Partial<Record<PictureType, (binary: string) => boolean>> = {
  "image/jpeg": hasJpegFrame,
  "image/png": hasPngHeader,
  "image/gif": hasGifScreen,
  "image/bmp": (binary) => binary.length >= 26,
  "image/webp": (binary) => binary.length >= 16,
};

/**
 * Null when the writer can decode the picture as far as its header shows: a data URL whose bytes
 * are a PNG, JPEG, GIF, BMP or WEBP picture with a sound header (the JPEG frame's size, the PNG image
 * header). Otherwise why not, for the console. Web addresses are not looked at: the writer loads
 * them itself.
 */
export function undecodablePicture(picture: string): string | null {
  if (!picture.startsWith("data:")) return null;
  const binary = payloadOf(picture);
  if (binary === null) return "Gorsel verisi base64 olarak cozulemedi.";
  const type = pictureTypeOf(bytesOf(binary, signatureLength));
  const check = type ? headerChecks[type] : undefined;
  if (!check)
    return `Gorsel verisi PDF'e yerlestirilebilen bir gorsel degil (${type ?? "bilinmiyor"}).`;
  return check(binary) ? null : `Gorsel basligi bozuk (${type}).`;
}
