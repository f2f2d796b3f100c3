import QRCode from "qrcode";

/**
 * The spreadsheet list's QR code of `link`: a 180-pixel PNG data URL, level M, dark #1c2632 on white,
 * with a quiet zone of one module on each side. Fails on an empty text or one too long for a QR code.
 */
export function spreadsheetQrDataUrl(link: string): Promise<string> {
  return QRCode.toDataURL(link, {
    width: 180,
    margin: 1,
    color: { dark: "#1c2632", light: "#ffffff" },
    errorCorrectionLevel: "M",
  });
}
