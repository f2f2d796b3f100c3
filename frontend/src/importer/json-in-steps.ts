import { nextTask } from "../lib/next-task";
import { parseJsonText } from "./import-failure";

/** Texts up to this many characters are parsed at once. */
const defaultStepLength = 256 * 1024;

/** Where a JSON string that opens at `quote` ends (its closing quote), or -1 when it never does. */
function stringEnd(text: string, quote: number): number {
  for (let at = text.indexOf('"', quote + 1); at >= 0; at = text.indexOf('"', at + 1)) {
    let backslashes = 0;
    while (text.charCodeAt(at - 1 - backslashes) === 92) backslashes += 1;
    if (backslashes % 2 === 0) return at;
  }
  return -1;
}

/**
 * Where the next member of an object's body that starts at `from` ends: at a comma or the closing
 * brace outside any string or nested value. -1 when the text ends first or brackets do not pair.
 */
function memberEnd(text: string, from: number): number {
  let depth = 0;
  for (let at = from; at < text.length; at += 1) {
    const code = text.charCodeAt(at);
    if (code === 34) {
      at = stringEnd(text, at);
      if (at < 0) return -1;
    } else if (code === 123 || code === 91) {
      depth += 1;
    } else if (code === 125 || code === 93) {
      if (depth === 0) return code === 125 ? at : -1;
      depth -= 1;
    } else if (code === 44 && depth === 0) {
      return at;
    }
  }
  return -1;
}

function isJsonWhitespace(text: string): boolean {
  return /^[ \t\n\r]*$/.test(text);
}

/** Adds the members of `from` to `to` as JSON.parse would have made them: later ones win. */
function addMembers(to: Record<string, unknown>, from: Record<string, unknown>): void {
  for (const name of Object.keys(from)) {
    // JSON.parse makes "__proto__" an ordinary member; assigning it would set the prototype.
    if (name === "__proto__") {
      Object.defineProperty(to, name, {
        value: from[name],
        writable: true,
        enumerable: true,
        configurable: true,
      });
    } else {
      to[name] = from[name];
    }
  }
}

/**
 * The members of a long JSON object text, parsed some `stepLength` characters of members at a time
 * and added in order, one task each; null when the text is not such an object or a group of members
 * does not parse.
 */
async function objectInSteps(
  text: string,
  stepLength: number,
): Promise<Record<string, unknown> | null> {
  const object: Record<string, unknown> = {};
  let groupStart = 1;
  let scanned = 1;
  for (;;) {
    const end = memberEnd(text, scanned);
    if (end < 0) return null;
    const closes = text.charCodeAt(end) === 125;
    if (closes || end - groupStart >= stepLength) {
      let group: unknown;
      try {
        group = JSON.parse(`{${text.slice(groupStart, end)}}`);
      } catch {
        return null;
      }
      addMembers(object, group as Record<string, unknown>);
      if (closes) return isJsonWhitespace(text.slice(end + 1)) ? object : null;
      groupStart = end + 1;
      await nextTask();
    }
    scanned = end + 1;
  }
}

/**
 * JSON.parse of the text, with its syntax errors as ImportFailure, leaving the page's thread between
 * steps: a wide object is parsed as groups of its members. In WebKit one JSON.parse of an object of
 * 500,000 members held the thread for half a second or more, while a list of the same size takes a
 * tenth of that. The value is the same as one JSON.parse gives, repeated names included; a text that
 * does not parse is handed to JSON.parse whole, for its own error.
 */
export async function parseJsonInSteps(
  text: string,
  stepLength = defaultStepLength,
): Promise<unknown> {
  if (text.length > stepLength && text.startsWith("{")) {
    const object = await objectInSteps(text, stepLength);
    if (object) return object;
  }
  return parseJsonText(text);
}
