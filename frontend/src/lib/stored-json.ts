/**
 * The JSON value stored in web storage under `key`; undefined when web storage cannot be read, the key
 * is missing or its text is not JSON. The caller checks the value's shape.
 */
export function readStoredJson(key: string): unknown {
  let raw: string | null;
  try {
    raw = localStorage.getItem(key);
  } catch {
    return undefined;
  }
  if (raw === null) return undefined;
  try {
    return JSON.parse(raw) as unknown;
  } catch {
    return undefined;
  }
}
