/** The width of a text in the current face and size, in millimetres. */
export type MeasureText = (text: string) => number;

/**
 * Breaks a text into lines no wider than `width` (millimetres, measured by `measure`). Line breaks
 * always start a new line; words are the pieces between single spaces (so runs of spaces survive);
 * a word wider than the whole width is broken between characters, its first piece filling the rest
 * of the current line and its last piece beginning the next. Never empty: "" gives [""].
 */
export function wrapText(text: string, width: number, measure: MeasureText): string[] {
  return text.split(/\r\n|\r|\n/).flatMap((paragraph) => wrapParagraph(paragraph, width, measure));
}

function wrapParagraph(paragraph: string, width: number, measure: MeasureText): string[] {
  const lines: string[] = [];
  let line: string | undefined;
  for (const word of paragraph.split(" ")) {
    const joined = line === undefined ? word : `${line} ${word}`;
    if (measure(joined) <= width) {
      line = joined;
      continue;
    }
    if (measure(word) <= width) {
      if (line !== undefined) lines.push(line);
      line = word;
      continue;
    }
    // A word wider than a whole line: pieces, the first after what the line already holds.
    let rest = [...word];
    let head = line === undefined ? "" : `${line} `;
    while (rest.length > 0) {
      const taken = fittingPrefix(head, rest, width, measure);
      if (taken === 0) {
        lines.push(head.slice(0, -1)); // the line as it was, without the space added for the word
        head = "";
        continue;
      }
      const piece = head + rest.slice(0, taken).join("");
      rest = rest.slice(taken);
      if (rest.length === 0) {
        line = piece;
      } else {
        lines.push(piece);
        head = "";
      }
    }
  }
  lines.push(line ?? "");
  return lines;
}

/**
 * How many of `characters` fit after `head` within `width`; on an empty head at least one, so a
 * character wider than the whole width still moves on.
 */
function fittingPrefix(
  head: string,
  characters: string[],
  width: number,
  measure: MeasureText,
): number {
  let count = 0;
  while (
    count < characters.length &&
    measure(head + characters.slice(0, count + 1).join("")) <= width
  ) {
    count += 1;
  }
  return count === 0 && head === "" ? 1 : count;
}
