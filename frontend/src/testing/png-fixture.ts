/** For tests: a plain grey PNG of any pixel size as a data URL, made with Node's zlib. */
const zlibName = "node:zlib";

interface Zlib {
  deflateSync(data: Uint8Array): Uint8Array;
  crc32(data: Uint8Array): number;
}

function chunk(zlib: Zlib, type: string, data: Uint8Array): Uint8Array {
  const body = new Uint8Array(4 + data.length);
  body.set([...type].map((character) => character.charCodeAt(0)));
  body.set(data, 4);
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  out.set(body, 4);
  view.setUint32(8 + data.length, zlib.crc32(body));
  return out;
}

export async function pngDataUrl(width: number, height: number): Promise<string> {
  const zlib = (await import(/* @vite-ignore */ zlibName)) as Zlib;
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([8, 0, 0, 0, 0], 8); // 8-bit greyscale, no interlace
  const rows = new Uint8Array((width + 1) * height).fill(160);
  for (let row = 0; row < height; row += 1) rows[row * (width + 1)] = 0; // filter "none"
  const parts = [
    new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk(zlib, "IHDR", header),
    chunk(zlib, "IDAT", zlib.deflateSync(rows)),
    chunk(zlib, "IEND", new Uint8Array()),
  ];
  const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
  let offset = 0;
  for (const part of parts) {
    bytes.set(part, offset);
    offset += part.length;
  }
  let binary = "";
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return `data:image/png;base64,${btoa(binary)}`;
}
