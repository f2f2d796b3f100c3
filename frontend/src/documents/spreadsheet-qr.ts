/**
 * The spreadsheet list's QR code of `link`: a 180-pixel PNG data URL, level M, dark #1c2632 on white,
 * with a quiet zone of one module on each side. Fails on an empty text or one too long for a QR code.
 */
export async function spreadsheetQrDataUrl(link: string): Promise<string> {
  // The encoder is fetched the first time a list is saved: start-up does not wait for it.
  const { default: QRCode } = await import("qrcode");
  return QRCode.toDataURL(link, {
    width: 180,
    margin: 1,
    color: { dark: "#1c2632", light: "#ffffff" },
    errorCorrectionLevel: "M",
  });
}
