import { describe, expect, it } from "vitest";

import { qrDataUrl } from "./qr-code";

function pngBytes(dataUrl: string): Uint8Array {
  const prefix = "data:image/png;base64,";
  expect(dataUrl.startsWith(prefix)).toBe(true);
  return Uint8Array.from(atob(dataUrl.slice(prefix.length)), (c) => c.charCodeAt(0));
}

describe("qrDataUrl", () => {
  it("makes a 180 × 180 PNG", async () => {
    const bytes = pngBytes(await qrDataUrl("https://www.doruvan-emlak.example/satilik"));
    const view = new DataView(bytes.buffer);
    expect([view.getUint32(16), view.getUint32(20)]).toEqual([180, 180]);
  });

  it("fails on an empty text and on one too long for any QR version", async () => {
    await expect(qrDataUrl("")).rejects.toThrow();
    await expect(qrDataUrl(`https://x.test/${"é".repeat(3000)}`)).rejects.toThrow();
  });
});
