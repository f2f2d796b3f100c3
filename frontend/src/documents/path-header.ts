/**
 * The `path` header of a file write: every character other than the ASCII letters, the digits and
 * - _ . ! ~ * ' ( ) percent-encoded from its UTF-8 bytes, since header values must stay Latin-1.
 */
export function encodePathHeader(path: string): string {
  return encodeURIComponent(path);
}
