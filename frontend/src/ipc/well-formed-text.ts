import type { CallArgs, CallOptions } from "./commands";

// In a u-flag pattern a surrogate pair is one code point outside this class: only lone halves match.
const loneSurrogate = /\p{Surrogate}/gu;

/** The text with each lone surrogate (a half pair that UTF-8 cannot carry) replaced by U+FFFD. */
export function wellFormedText(text: string): string {
  return text.replace(loneSurrogate, "\uFFFD");
}

function isPlainObject(value: object): value is Record<string, unknown> {
  const prototype: unknown = Object.getPrototypeOf(value);
  return prototype === Object.prototype || prototype === null;
}

/**
 * A copy of a JSON value with every text in it, keys included, made well-formed; arrays and plain
 * objects are copied, every other value (numbers, null, byte buffers) is passed on as it is.
 */
export function wellFormedValue(value: unknown): unknown {
  if (typeof value === "string") return wellFormedText(value);
  if (typeof value !== "object" || value === null) return value;
  if (Array.isArray(value)) return value.map(wellFormedValue);
  if (!isPlainObject(value)) return value;
  const copy: Record<string, unknown> = {};
  for (const [key, item] of Object.entries(value))
    copy[wellFormedText(key)] = wellFormedValue(item);
  return copy;
}

/** The arguments and options of a call with every text well-formed; raw bytes stay as they are. */
export function wellFormedCall(
  args: CallArgs,
  options: CallOptions,
): { args: CallArgs; options: CallOptions } {
  const headers = options.headers && (wellFormedValue(options.headers) as Record<string, string>);
  return {
    args:
      args instanceof ArrayBuffer || ArrayBuffer.isView(args)
        ? args
        : (wellFormedValue(args) as CallArgs),
    options: headers ? { ...options, headers } : options,
  };
}
