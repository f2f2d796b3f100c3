/**
 * The message kinds and reply markers of the shell's call protocol, as the call layer uses them.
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
