import type { CompanySettings } from "../records/company-settings";

/** A colour as red, green and blue, each an integer 0 to 255. */
export type Rgb = readonly [number, number, number];

/** The colours of a brochure theme's cover page. */
export interface PdfPalette {
  /** The header band. */
  brand: Rgb;
  /** The page background. */
  surface: Rgb;
  /** The detail lines' text. */
  accent: Rgb;
}

const fallbackHex = "1c2632";

/**
 * "#1c2632" → [28, 38, 50]. Drops the first "#", doubles a three-character value, reads the rest as
 * hexadecimal the lenient way (leading blanks, a sign and "0x" allowed, stops at the first non-digit;
 * empty reads as 1c2632) and takes its low 24 bits. No digit at all gives black.
 */
export function parseHexColor(color: string): Rgb {
  let hex = color.replace("#", "");
  if (hex.length === 3) hex = [...hex].map((character) => character + character).join("");
  const value = leadingHexInteger(hex === "" ? fallbackHex : hex);
  if (value === undefined) return [0, 0, 0];
  // The low 24 bits of the value's two's complement: with more than six digits the last six decide.
  const bits = Number(BigInt.asUintN(24, value));
  return [(bits >> 16) & 255, (bits >> 8) & 255, bits & 255];
}

/** Reads a hexadecimal integer as parseInt(text, 16) does, but exactly, however many digits. */
function leadingHexInteger(text: string): bigint | undefined {
  let rest = text.trimStart();
  const negative = rest.startsWith("-");
  if (negative || rest.startsWith("+")) rest = rest.slice(1);
  if (/^0x/i.test(rest)) rest = rest.slice(2);
  const digits = /^[0-9a-f]+/i.exec(rest)?.[0];
  if (digits === undefined) return undefined;
  const value = BigInt(`0x${digits}`);
  return negative ? -value : value;
}

const fixedPalettes: Record<string, PdfPalette> = {
  luxury: { brand: [40, 31, 24], surface: [247, 241, 228], accent: [185, 145, 83] },
  minimal: { brand: [248, 248, 248], surface: [255, 255, 255], accent: [28, 38, 50] },
  quick: { brand: [15, 95, 75], surface: [239, 248, 244], accent: [15, 95, 75] },
};

/**
 * The cover colours of the settings' theme: fixed for luxury, minimal and quick; every other value
 * (corporate included) is the brand colour on (245, 242, 236), the brand colour "#1c2632" when unset.
 */
export function pdfPaletteFor(
  settings: Pick<CompanySettings, "brandColor" | "pdfTheme">,
): PdfPalette {
  const fixed = Object.hasOwn(fixedPalettes, settings.pdfTheme)
    ? fixedPalettes[settings.pdfTheme]
    : undefined;
  if (fixed) return fixed;
  const brand = parseHexColor(settings.brandColor || "#1c2632");
  return { brand, surface: [245, 242, 236], accent: brand };
}
