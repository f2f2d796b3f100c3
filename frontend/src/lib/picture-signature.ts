/** The picture types the application draws, as MIME types. */
export type PictureType =
  "image/png" | "image/jpeg" | "image/gif" | "image/bmp" | "image/webp" | "image/svg+xml";

/** How many leading bytes `pictureTypeOf` looks at; an SVG's root element must start within them. */
export const signatureLength = 4096;

const ascii = (text: string) => Array.from(text, (character) => character.charCodeAt(0));

// The leading bytes of each kind as the PDF writer recognises them; undefined matches any byte. JPEG
// is any start of image followed by a marker: the writer draws every such file as JPEG.
const signatures: ReadonlyArray<readonly [PictureType, ReadonlyArray<number | undefined>]> = [
  ["image/png", [0x89, 0x50, 0x4e, 0x47]],
  ["image/jpeg", [0xff, 0xd8, 0xff]],
  ["image/gif", ascii("GIF87a")],
  ["image/gif", ascii("GIF89a")],
  ["image/bmp", ascii("BM")],
  ["image/webp", [...ascii("RIFF"), undefined, undefined, undefined, undefined, ...ascii("WEBP")]],
];

function startsWith(bytes: Uint8Array, signature: ReadonlyArray<number | undefined>): boolean {
  return (
    bytes.length >= signature.length &&
    signature.every((byte, index) => byte === undefined || bytes[index] === byte)
  );
}

// What may stand before an SVG's root element, each item with the text that closes it.
const prologItems = [
  ["<?", "?>"],
  ["<!--", "-->"],
  ["<!DOCTYPE", ">"],
] as const;

/** The text after an XML prolog (declaration, comments, doctype and blanks); "" when one is unclosed. */
function afterProlog(text: string): string {
  let rest = text.replace(/^\uFEFF/, "").trimStart();
  for (;;) {
    const item = prologItems.find(([opening]) => rest.startsWith(opening));
    if (!item) return rest;
    const [opening, closing] = item;
    const end = rest.indexOf(closing, opening.length);
    if (end < 0) return "";
    rest = rest.slice(end + closing.length).trimStart();
  }
}

function isSvgStart(bytes: Uint8Array): boolean {
  const text = new TextDecoder("utf-8", { fatal: false }).decode(
    bytes.subarray(0, signatureLength),
  );
  return /^<svg[\s/>]/.test(afterProlog(text));
}

/**
 * The type of a picture by its leading bytes (the first `signatureLength` are enough): PNG, JPEG, GIF
 * (87a and 89a), BMP and WEBP by their signatures, SVG by an `<svg` root element after any XML
 * prolog. Null for anything else, whatever the file's name or declared type.
 */
export function pictureTypeOf(bytes: Uint8Array): PictureType | null {
  for (const [type, signature] of signatures) if (startsWith(bytes, signature)) return type;
  return isSvgStart(bytes) ? "image/svg+xml" : null;
}
