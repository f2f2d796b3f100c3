import { act } from "@testing-library/react";
import { vi } from "vitest";

/**
 * Timers and animation frames the test drives, and no idle callbacks, so that work the page leaves for
 * idle time waits for `idleTurn`. Undone by `realFrames`.
 */
export function fakeFrames() {
  vi.stubGlobal("requestIdleCallback", undefined);
  vi.useFakeTimers({
    toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"],
  });
}

export function realFrames() {
  vi.useRealTimers();
  vi.unstubAllGlobals();
}

/**
 * One frame and the task that follows it, after `pauseMs` (the pause the work waits before it asks for
 * a frame): one turn of work left for idle time.
 */
export function idleTurn(pauseMs = 0) {
  act(() => {
    vi.advanceTimersByTime(pauseMs);
    vi.advanceTimersToNextFrame();
    // A timeout set while the clock is advanced is due a millisecond later at the soonest.
    vi.advanceTimersByTime(1);
  });
}
