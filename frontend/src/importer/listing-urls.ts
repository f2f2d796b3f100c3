import { turkishLowerCase } from "../lib/turkish-lower-case";

/** The address resolved against the base and serialised; empty when it cannot be resolved. */
export function resolveUrl(address: string, base: string): string {
  try {
    return new URL(address, base).href;
  } catch {
    return "";
  }
}

/** The URL of an absolute address, or null. */
export function parseAbsoluteUrl(address: string): URL | null {
  try {
    return new URL(address);
  } catch {
    return null;
  }
}

/** The non-empty segments of the address's path. */
export function pathSegments(path: string): string[] {
  return path.split("/").filter((segment) => segment !== "");
}

/** Whether the address's file name, without its last extension, is 9 (the site's placeholder). */
export function isFileNamedNine(address: string): boolean {
  const url = parseAbsoluteUrl(address);
  if (!url) return false;
  const last = pathSegments(url.pathname).at(-1) ?? "";
  return turkishLowerCase(last.replace(/\.[^.]+$/, "").trim()) === "9";
}

const notAPhoto =
  /logo|icon|favicon|captcha|loader|loading|ajax|spinner|avatar|danisman|danışman|user|personel|whatsapp|phone|blank|no-image|banner|reklam/i;

/**
 * Whether the address is a listing photograph: a .jpg/.jpeg/.png/.webp file (a query may follow), not
 * the file named 9, and neither the address nor the hint (alt, title, class) names page furniture.
 */
export function isListingImageUrl(address: string, hint: string): boolean {
  if (address === "") return false;
  if (!/\.(jpe?g|png|webp)(?:\?|$)/i.test(address)) return false;
  if (isFileNamedNine(address)) return false;
  return !notAPhoto.test(`${address} ${hint}`);
}
