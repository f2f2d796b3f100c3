import { readFileSync } from "node:fs";
import { resolve } from "node:path";

import { describe, expect, it } from "vitest";

import {
  apartTextsMarker,
  callLayerGlobal,
  messageKind,
  replyMarker,
  shellMarkerGlobal,
} from "./call-protocol";

// The tests run in frontend/.
const header = readFileSync(resolve(process.cwd(), "../shell/src/ipc/call-protocol.h"), "utf8");

/** Every `inline constexpr char k_name = 'x';` of the shell's header. */
const shellCharacters = Object.fromEntries(
  [...header.matchAll(/inline constexpr char (k_\w+) = '(.)';/g)].map(([, name, value]) => [
    name,
    value,
  ]),
);

/** Every `inline constexpr const char* k_name = "text";` of the shell's header. */
const shellTexts: Record<string, string | undefined> = Object.fromEntries(
  [...header.matchAll(/inline constexpr const char\* (k_\w+) = "([^"]*)";/g)].map(
    ([, name, value]) => [name, value],
  ),
);

describe("the call protocol", () => {
  it("names every kind and marker as the shell's header does", () => {
    const ours: Record<string, string> = {
      k_call_message: messageKind.call,
      k_shared_call_message: messageKind.sharedCall,
      k_more_message: messageKind.more,
      k_failed_reply: replyMarker.failed,
      k_whole_reply: replyMarker.whole,
      k_shared_whole_reply: replyMarker.sharedWhole,
      k_shared_elements_reply: replyMarker.sharedElements,
      k_ended_reply: replyMarker.ended,
      k_apart_texts_marker: apartTextsMarker,
    };
    expect(shellCharacters).toEqual(ours);
  });

  it.each([
    ["k_call_layer_global", callLayerGlobal],
    ["k_shell_marker_global", shellMarkerGlobal],
  ])("names the page global %s as the shell's header does", (name, ours) => {
    expect(shellTexts[name]).toBe(ours);
  });

  it("keeps the characters apart from each other, and the page globals", () => {
    const replies = Object.values(replyMarker);
    expect(new Set(replies).size).toBe(replies.length);
    expect(new Set(Object.values(messageKind)).size).toBe(3);
    const globals = [callLayerGlobal, shellMarkerGlobal, shellTexts.k_shared_answer_global];
    expect(new Set(globals).size).toBe(3);
  });
});
