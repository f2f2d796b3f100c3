import { describe, expect, it, vi } from "vitest";

import { betweenSlices, inputWaiting } from "./between-slices";

/** Animation frames that run when the test says so, counted. */
function heldFrames() {
  const callbacks: FrameRequestCallback[] = [];
  vi.spyOn(window, "requestAnimationFrame").mockImplementation((callback) => {
    callbacks.push(callback);
    return callbacks.length;
  });
  return {
    get asked() {
      return callbacks.length;
    },
    draw() {
      for (const callback of callbacks.splice(0)) callback(performance.now());
    },
  };
}

describe("betweenSlices", () => {
  it("lets a typed key's frame through at once, and keeps to the pacing again once it is drawn", async () => {
    const frames = heldFrames();
    // A frame just waited for: the pacing alone lets the work go on with a task.
    expect(inputWaiting()).toBe(false);
    await betweenSlices(performance.now());
    expect(frames.asked).toBe(0);

    window.dispatchEvent(new KeyboardEvent("keydown", { key: "a" }));
    expect(inputWaiting()).toBe(true);
    const waited = betweenSlices(performance.now());
    expect(frames.asked).toBe(1);
    frames.draw();
    await waited;
    expect(inputWaiting()).toBe(false);

    await betweenSlices(performance.now());
    expect(frames.asked).toBe(0);
  });

  it("waits for a click's frame again after a wait that timed out", async () => {
    const frames = heldFrames();
    window.dispatchEvent(new MouseEvent("click"));
    // No frame within the wait: the work goes on, but the click still waits for its frame.
    await betweenSlices(performance.now());
    expect(inputWaiting()).toBe(true);
    const waited = betweenSlices(performance.now());
    frames.draw();
    await waited;
    expect(inputWaiting()).toBe(false);
  });
});
