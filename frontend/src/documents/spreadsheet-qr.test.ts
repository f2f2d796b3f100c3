import { describe, expect, it } from "vitest";

import { spreadsheetQrDataUrl } from "./spreadsheet-qr";

function pngSize(dataUrl: string): [number, number] {
  const bytes = Uint8Array.from(atob(dataUrl.split(",")[1] ?? ""), (char) => char.charCodeAt(0));
  const view = new DataView(bytes.buffer);
  // The IHDR chunk follows the 8-byte signature and its own length and type.
  return [view.getUint32(16), view.getUint32(20)];
}

describe("the spreadsheet QR image", () => {
  it("is a 180 by 180 PNG data URL", async () => {
    const image = await spreadsheetQrDataUrl("https://www.doruvan-emlak.example/kiralik");

    expect(image.startsWith("data:image/png;base64,")).toBe(true);
    expect(pngSize(image)).toEqual([180, 180]);
  });

  it("fails on an empty link", async () => {
    await expect(spreadsheetQrDataUrl("")).rejects.toBeDefined();
  });
});
