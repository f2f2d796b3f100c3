/**
 * The message kinds, reply markers and page globals of the shell's call protocol, as the call layer
 * and the front end use them.
 * shell/src/ipc/call-protocol.h defines and describes them; call-protocol.test.ts keeps the two
 * alike.
 */
export const messageKind = { call: "c", sharedCall: "s", more: "n" } as const;

export const replyMarker = {
  failed: "!",
  whole: "=",
  sharedWhole: "@",
  sharedElements: "*",
  ended: ".",
} as const;

/** The first character of a piece whose long texts follow it. */
export const apartTextsMarker = "~";

/** The page global the call layer defines, read-only: an object whose `invoke` makes a call. */
export const callLayerGlobal = "__VITROVA_IPC__";

/** The page global the call layer defines, read-only and true: the page runs in the desktop shell. */
export const shellMarkerGlobal = "__VITROVA_SHELL__";
