import { apartTextsMarker } from "../ipc/call-protocol";
import type { BuiltIns } from "./built-ins";

type Member = Record<string, unknown>;

export interface AnswerElements {
  /** The next piece of an array answer, in order. */
  add(piece: string): void;
  /** Every element, once the last piece has come. Throws when texts it was promised are missing. */
  end(): unknown[];
}

/**
 * The elements of an array answer from its pieces: JSON arrays of elements, or a piece whose long
 * texts follow it one by one (shell/src/ipc/call-protocol.h gives the form), each put back into
 * its element's member.
 */
export function answerElements(builtIns: BuiltIns): AnswerElements {
  const { parseJson, push, slice, indexOf } = builtIns;
  const items: unknown[] = [];
  let apart: [Member, string][] = [];
  let filled = 0;
  return {
    add(piece) {
      if (filled < apart.length) {
        // Indexes, not destructuring, which would go through the array's iterator.
        const member = apart[filled] as [Member, string];
        member[0][member[1]] = piece;
        filled += 1;
        return;
      }
      let elements: unknown[];
      if (slice(piece, 0, 1) === apartTextsMarker) {
        const end = indexOf(piece, "\n");
        elements = parseJson(slice(piece, end + 1)) as unknown[];
        const members = parseJson(slice(piece, 1, end)) as [number, string][];
        apart = [];
        filled = 0;
        for (let i = 0; i < members.length; i += 1) {
          const member = members[i] as [number, string];
          push(apart, [elements[member[0]] as Member, member[1]]);
        }
      } else {
        elements = parseJson(piece) as unknown[];
      }
      for (let i = 0; i < elements.length; i += 1) push(items, elements[i]);
    },
    end() {
      if (filled < apart.length) throw "the answer ended before its texts";
      return items;
    },
  };
}
