/** A value set for the build through an environment variable, or the default when unset or blank. */
export function buildValue(value: unknown, fallback: string): string {
  return typeof value === "string" && value.trim() !== "" ? value.trim() : fallback;
}
