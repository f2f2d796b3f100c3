/** The picture kinds a drawing step names. */
export type ImageFormat = "PNG" | "WEBP" | "SVG" | "JPEG";

/**
 * The kind of a picture text, by its beginning (case-sensitive): PNG, WEBP and SVG data URLs by their
 * MIME type, everything else (JPEG, GIF, BMP data URLs and web addresses) JPEG.
 */
export function imageFormatOf(picture: string): ImageFormat {
  if (picture.startsWith("data:image/png")) return "PNG";
  if (picture.startsWith("data:image/webp")) return "WEBP";
  if (picture.startsWith("data:image/svg+xml")) return "SVG";
  return "JPEG";
}
