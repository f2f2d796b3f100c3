import { DecodingMode, decodeHTML } from "entities";

import { nextTask } from "../lib/next-task";

/** Whether decoding changes the text at all: without "&" and CR it is left as it is. */
const hasReferencesOrReturns = (text: string): boolean => /[&\r]/.test(text);

function decodeReferences(text: string): string {
  const lines = text.replace(/\r\n?/g, "\n");
  // A NUL never belongs to a reference, so it can be replaced before or after decoding alike.
  return decodeHTML(lines, DecodingMode.Legacy).replace(/\0/g, "\uFFFD");
}

/**
 * Decodes character references the way a textarea's content is decoded: named (the legacy ones also
 * without their semicolon), decimal and hex references become characters, CR LF and lone CR become
 * LF, a NUL becomes U+FFFD, tags stay as written. Done without a document: handing a whole page to the
 * HTML parser as a textarea's content took half a second on 5 MB.
 */
export function decodeHtmlEntities(text: string): string {
  return hasReferencesOrReturns(text) ? decodeReferences(text) : text;
}

/** The index just after the last match of the global pattern in the text, 0 when there is none. */
function endOfLast(text: string, pattern: RegExp): number {
  let end = 0;
  for (let found = pattern.exec(text); found; found = pattern.exec(text)) end = pattern.lastIndex;
  return end;
}

/**
 * One step from an HTML text towards its page text: a change that gives the same result made to the
 * pieces of the text, cut where `cut` says, one after the other, as made to the whole.
 */
interface TextStep {
  readonly change: (piece: string) => string;
  /** The first place at or after `from` across which no match of the change's patterns lies. */
  readonly cut: (text: string, from: number) => number;
  /**
   * Where the change stops, past which none of its matches can end (the last ">" or end tag). From
   * every opening with nothing after it to close it, the search ran to the end of the text again:
   * quadratic time on a page full of them.
   */
  readonly reach?: (text: string) => number;
  /** Made to the whole text once its pieces are changed. */
  readonly finish?: (text: string) => string;
}

/** The place just after the first match of the pattern (at most `longest` long) ending at or after `from`. */
function afterMatch(source: string, longest: number) {
  return (text: string, from: number): number => {
    const search = new RegExp(source, "gi");
    search.lastIndex = Math.max(0, from - longest);
    for (let found = search.exec(text); found; found = search.exec(text)) {
      const end = found.index + found[0].length;
      if (end >= from) return end;
    }
    return text.length;
  };
}

/** The first place at or after `from` with a character outside the class on either side. */
function betweenOthers(outside: string) {
  return (text: string, from: number): number => {
    const search = new RegExp(`${outside}${outside}`, "g");
    search.lastIndex = Math.max(0, from - 1);
    const found = search.exec(text);
    return found ? found.index + 1 : text.length;
  };
}

/** Every piece from "<name" to the next "</name>" (ASCII letters in any case) made one space. */
function withoutElements(name: string): TextStep {
  const end = `</${name}>`;
  return {
    change: (piece) => piece.replace(new RegExp(`<${name}[\\s\\S]*?<\\/${name}>`, "gi"), " "),
    cut: afterMatch(end, end.length),
    reach: (text) => endOfLast(text, new RegExp(end, "gi")),
  };
}

/** The steps from an HTML text to its page text, each on the result of the one before. */
const pageTextSteps: readonly TextStep[] = [
  withoutElements("script"),
  withoutElements("style"),
  {
    change: (html) => html.replace(/<(br|\/p|\/div|\/li|\/tr|\/h\d)>/gi, "\n"),
    cut: (text, from) => {
      const tag = text.indexOf("<", from);
      return tag < 0 ? text.length : tag;
    },
  },
  {
    // Every tag, a "<" up to the next ">" with at least one character between, made one space.
    change: (text) => text.replace(/<[^>]+>/g, " "),
    cut: (text, from) => text.indexOf(">", from - 1) + 1 || text.length,
    reach: (text) => text.lastIndexOf(">") + 1,
  },
  {
    change: (text) => text.replace(/\u00A0/g, " ").replace(/[ \t]+/g, " "),
    cut: betweenOthers("[^ \\t\\u00A0]"),
  },
  {
    change: (text) => text.replace(/\n\s+/g, "\n").replace(/\n{2,}/g, "\n"),
    cut: betweenOthers("\\S"),
    finish: (text) => text.trim(),
  },
  {
    change: decodeReferences,
    // Just after a character that takes no part in a reference nor in a CR LF.
    cut: (text, from) => {
      const search = /[^A-Za-z0-9#&\r]/g;
      search.lastIndex = Math.max(0, from - 1);
      const found = search.exec(text);
      return found ? found.index + 1 : text.length;
    },
    reach: (text) => (hasReferencesOrReturns(text) ? text.length : 0),
  },
];

function changeWhole(text: string, step: TextStep): string {
  const reach = step.reach?.(text) ?? text.length;
  const changed = step.change(text.slice(0, reach)) + text.slice(reach);
  return step.finish ? step.finish(changed) : changed;
}

/** The page text of an HTML text: plain lines separated by line feeds, references decoded last. */
export function htmlToText(html: string): string {
  return pageTextSteps.reduce(changeWhole, html);
}

/** Texts are changed in pieces of about this many characters, one task each. */
const defaultPieceLength = 128 * 1024;

/**
 * htmlToText with each step made to pieces of the text, one task each: one step made to the whole
 * of a 5 MB page held WebKit's page thread for up to a third of a second.
 */
export async function htmlToTextInSteps(
  html: string,
  pieceLength = defaultPieceLength,
): Promise<string> {
  let text = html;
  for (const step of pageTextSteps) {
    await nextTask();
    const reach = step.reach?.(text) ?? text.length;
    const pieces: string[] = [];
    let changed = false;
    for (let start = 0; start < reach;) {
      await nextTask();
      const end = Math.min(reach, step.cut(text, start + pieceLength));
      const piece = text.slice(start, end);
      const result = step.change(piece);
      changed ||= result !== piece;
      pieces.push(result);
      start = end;
    }
    // Joining the pieces of a 5 MB text costs WebKit tens of milliseconds: in a task of its own, and
    // only when a piece changed.
    if (changed) {
      await nextTask();
      pieces.push(text.slice(reach));
      text = pieces.join("");
    }
    if (step.finish) text = step.finish(text);
  }
  return text;
}
