/**
 * Password verifiers of the local account. New ones are salted PBKDF2-HMAC-SHA-256 texts of the form
 * "pbkdf2-sha256$<iterations>$<salt, base64>$<result, base64>"; the "$" keeps them from ever looking
 * like the 64 hexadecimal digits of the plain SHA-256 form that older accounts may still hold.
 */

const method = "pbkdf2-sha256";
/** Work factor of every verifier written from now on. */
export const passwordIterations = 600_000;
const saltBytes = 16;
const resultBits = 256;
// Stored texts are outside input: an absurd count would freeze the screen rather than fail.
const maxIterations = 10_000_000;
const plainDigestPattern = /^[0-9a-f]{64}$/;

function utf8(text: string): Uint8Array<ArrayBuffer> {
  return new TextEncoder().encode(text) as Uint8Array<ArrayBuffer>;
}

function toBase64(bytes: Uint8Array): string {
  return btoa(String.fromCharCode(...bytes));
}

function fromBase64(text: string): Uint8Array<ArrayBuffer> | null {
  try {
    return Uint8Array.from(atob(text), (char) => char.charCodeAt(0));
  } catch {
    return null;
  }
}

function toHex(bytes: Uint8Array): string {
  return Array.from(bytes, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

/** Compares two byte lists in time that depends on their length only, never on where they differ. */
export function sameBytes(left: Uint8Array, right: Uint8Array): boolean {
  if (left.length !== right.length) return false;
  let difference = 0;
  for (let index = 0; index < left.length; index += 1) {
    difference |= (left[index] ?? 0) ^ (right[index] ?? 0);
  }
  return difference === 0;
}

async function derive(
  password: string,
  salt: Uint8Array<ArrayBuffer>,
  iterations: number,
  bits: number,
): Promise<Uint8Array> {
  const key = await crypto.subtle.importKey("raw", utf8(password), "PBKDF2", false, ["deriveBits"]);
  const result = await crypto.subtle.deriveBits(
    { name: "PBKDF2", hash: "SHA-256", salt, iterations },
    key,
    bits,
  );
  return new Uint8Array(result);
}

/** True for the older verifier form: exactly 64 lower-case hexadecimal digits (SHA-256 of the password). */
export function isPlainDigest(verifier: string): boolean {
  return plainDigestPattern.test(verifier);
}

/**
 * A new salted verifier of the password exactly as typed (blanks count), with a fresh random 16-byte
 * salt. `iterations` defaults to the work factor of new verifiers.
 */
export async function hashPassword(
  password: string,
  iterations: number = passwordIterations,
): Promise<string> {
  const salt = crypto.getRandomValues(new Uint8Array(saltBytes));
  const result = await derive(password, salt, iterations, resultBits);
  return [method, String(iterations), toBase64(salt), toBase64(result)].join("$");
}

/**
 * True when the password hashes to the verifier by the verifier's own method and parameters: the
 * salted form, or the plain SHA-256 digest form. An unreadable verifier matches nothing.
 */
export async function verifyPassword(password: string, verifier: string): Promise<boolean> {
  if (isPlainDigest(verifier)) {
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", utf8(password)));
    return sameBytes(utf8(toHex(digest)), utf8(verifier));
  }
  const parts = verifier.split("$");
  if (parts.length !== 4 || parts[0] !== method) return false;
  const [, countText = "", saltText = "", resultText = ""] = parts;
  if (!/^[1-9][0-9]*$/.test(countText)) return false;
  const iterations = Number(countText);
  const salt = fromBase64(saltText);
  const expected = fromBase64(resultText);
  if (iterations > maxIterations || !salt || expected?.length !== resultBits / 8) return false;
  const result = await derive(password, salt, iterations, resultBits);
  return sameBytes(result, expected);
}
