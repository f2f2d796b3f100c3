import { act, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { fakeFrames, idleTurn, realFrames } from "../testing/fake-frames";
import { batchPauseMs } from "./progressive-count";
import { useProgressiveCount } from "./use-progressive-count";

const keysOf = (count: number, prefix = "r") =>
  Array.from({ length: count }, (_, index) => `${prefix}${index}`);

// The fallback path, on frames and timers the test drives.
beforeEach(fakeFrames);
afterEach(realFrames);

function renderCount(keys: readonly string[]) {
  return renderHook(({ keys }) => useProgressiveCount(keys, { first: 4, batch: 3 })[0], {
    initialProps: { keys },
  });
}

describe("useProgressiveCount", () => {
  it("shows the first ones at once and a batch more each idle turn, then waits for nothing", () => {
    const { result } = renderCount(keysOf(11));
    const seen = [result.current];
    for (let turn = 0; turn < 4; turn += 1) {
      idleTurn(batchPauseMs);
      seen.push(result.current);
    }
    expect(seen).toEqual([4, 7, 10, 11, 11]);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("keeps what was shown of a list that changes, and starts again on a wholly new one", () => {
    const all = keysOf(20);
    const { result, rerender } = renderCount(all);
    idleTurn(batchPauseMs);
    expect(result.current).toBe(7);

    // Every other one: the four shown of the first seven, then as many new ones as come first.
    rerender({ keys: all.filter((_, index) => index % 2 === 0) });
    expect(result.current).toBe(8);

    rerender({ keys: keysOf(20, "other") });
    expect(result.current).toBe(4);
    idleTurn(batchPauseMs);
    expect(result.current).toBe(7);
  });

  it("drops the batch it was waiting for when the list changes, and when it unmounts", () => {
    const { result, rerender, unmount } = renderCount(keysOf(20));
    rerender({ keys: keysOf(20, "other") });
    // The batch of the new list only: its pause.
    expect(vi.getTimerCount()).toBe(1);
    idleTurn(batchPauseMs);
    expect(result.current).toBe(7);

    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("adds nothing in idle time while the rest is not wanted, and goes on once it is", () => {
    const keys = keysOf(11);
    const { result, rerender } = renderHook(
      ({ wanted }) => useProgressiveCount(keys, { first: 4, batch: 3 }, wanted)[0],
      { initialProps: { wanted: false } },
    );
    expect(vi.getTimerCount()).toBe(0);
    idleTurn(batchPauseMs);
    expect(result.current).toBe(4);

    rerender({ wanted: true });
    idleTurn(batchPauseMs);
    expect(result.current).toBe(7);
  });

  it("adds a batch at once when asked, never past the end", () => {
    const keys = keysOf(9);
    const { result } = renderHook(() => useProgressiveCount(keys, { first: 4, batch: 3 }));
    act(() => result.current[1]());
    expect(result.current[0]).toBe(7);
    act(() => result.current[1]());
    expect(result.current[0]).toBe(9);
    expect(vi.getTimerCount()).toBe(0);
  });

  it("is complete at once for a short list and for an empty one", () => {
    const { result, rerender } = renderCount(keysOf(3));
    expect(result.current).toBe(3);
    rerender({ keys: [] });
    expect(result.current).toBe(0);
    expect(vi.getTimerCount()).toBe(0);
  });
});
