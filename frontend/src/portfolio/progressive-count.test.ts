import { afterEach, describe, expect, it, vi } from "vitest";

import { batchPauseMs, keptCount, whenIdle } from "./progressive-count";

const ids = (text: string) => text.split("");

describe("keptCount", () => {
  it.each([
    ["nothing shown yet", "", "abcdefgh", 3, 3],
    ["a list shorter than the allowance", "", "ab", 3, 2],
    ["narrowing a fully shown list keeps every match", "abcdefgh", "bdfh", 3, 4],
    ["narrowing a list shown in part keeps its shown matches", "abcd", "bdfhjk", 2, 4],
    ["a removed card leaves the others", "abcdef", "abdef", 3, 5],
    ["a card added on top counts against the allowance", "abcdef", "zabcdef", 1, 7],
    ["a wholly new list starts again", "abcdef", "uvwxyz", 2, 2],
    ["the shown cards scattered in a longer list", "cf", "abcdefghij", 3, 4],
    ["an empty list", "abc", "", 3, 0],
  ])("%s", (_case, shown, next, allowance, expected) => {
    expect(keptCount(new Set(ids(shown)), ids(next), allowance)).toBe(expected);
  });
});

describe("whenIdle", () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it("asks for an idle callback with a timeout, and cancels it", () => {
    const request = vi.fn(() => 7);
    const cancel = vi.fn();
    vi.stubGlobal("requestIdleCallback", request);
    vi.stubGlobal("cancelIdleCallback", cancel);
    const task = vi.fn();
    whenIdle(task)();
    expect(request).toHaveBeenCalledWith(task, { timeout: 200 });
    expect(cancel).toHaveBeenCalledWith(7);
  });

  it("without idle callbacks, runs after a pause as a task of its own after the next frame, or after a short wait when no frame comes, and can be called off", () => {
    vi.stubGlobal("requestIdleCallback", undefined);
    vi.useFakeTimers({
      toFake: ["setTimeout", "clearTimeout", "requestAnimationFrame", "cancelAnimationFrame"],
    });
    const afterFrame = vi.fn();
    whenIdle(afterFrame);
    // A pause first, so that batches leave frames room between them.
    vi.advanceTimersByTime(batchPauseMs);
    expect(afterFrame).not.toHaveBeenCalled();
    vi.advanceTimersToNextFrame();
    // Not in the frame's own callback, where its work would lengthen that frame.
    expect(afterFrame).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(afterFrame).toHaveBeenCalledOnce();
    vi.runAllTimers();
    expect(afterFrame).toHaveBeenCalledOnce();

    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout"] });
    vi.stubGlobal("requestAnimationFrame", () => 1);
    vi.stubGlobal("cancelAnimationFrame", () => undefined);
    const withoutFrames = vi.fn();
    whenIdle(withoutFrames);
    vi.advanceTimersByTime(batchPauseMs + 31);
    expect(withoutFrames).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(withoutFrames).toHaveBeenCalledOnce();

    const calledOff = vi.fn();
    whenIdle(calledOff)();
    vi.runAllTimers();
    expect(calledOff).not.toHaveBeenCalled();
  });

  it("without idle callbacks, waits while the user types, until 120 ms after the last key", () => {
    vi.stubGlobal("requestIdleCallback", undefined);
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "performance"] });
    vi.stubGlobal("requestAnimationFrame", () => 1);
    vi.stubGlobal("cancelAnimationFrame", () => undefined);
    whenIdle(() => undefined);
    vi.runAllTimers();
    const batch = vi.fn();
    whenIdle(batch);
    vi.advanceTimersByTime(20);
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "a" }));
    vi.advanceTimersByTime(100);
    window.dispatchEvent(new KeyboardEvent("keydown", { key: "b" }));
    vi.advanceTimersByTime(119);
    expect(batch).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(batch).toHaveBeenCalledOnce();
  });
});
