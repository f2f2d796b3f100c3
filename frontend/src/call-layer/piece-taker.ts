import type { BuiltIns } from "./built-ins";

/**
 * The extension's take function (shell/src/ipc/call-protocol.h): the next piece of the answer, a
 * string, or the length of a piece of plain ASCII copied into `bytes` (minus that length when
 * `bytes` is too small), or null when it holds none now.
 */
export type Take = (key: string, answerId: string, bytes: Uint8Array) => string | number | null;

/** The page's first room for a piece of plain ASCII. */
const firstRoom = 1 << 20;

/**
 * Takes the pieces of one answer. A piece of plain ASCII comes as its bytes, read as Latin-1 into
 * a string of one byte a character: the extension's string from bytes would read it as UTF-8,
 * through a copy of twice its size.
 */
export function pieceTaker(
  builtIns: BuiltIns,
  take: Take,
  key: string,
  answerId: string,
): () => string | null {
  const { newBytes, bytesLength, subBytes, latin1 } = builtIns;
  let room: Uint8Array | null = null;
  return () => {
    room ??= newBytes(firstRoom);
    let piece = take(key, answerId, room);
    if (typeof piece === "number" && piece < 0) {
      const twice = 2 * bytesLength(room);
      room = newBytes(-piece > twice ? -piece : twice);
      piece = take(key, answerId, room);
    }
    if (typeof piece === "number") return latin1(subBytes(room, 0, piece));
    return piece;
  };
}
