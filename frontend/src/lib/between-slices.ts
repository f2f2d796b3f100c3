import { createNextTask } from "./next-task";
import { type PacingPlatform, pagePlatform } from "./pacing-platform";
import { createMsSinceInput } from "./recent-input";

/**
 * Once this long has passed since the last frame long work waited for, it waits for the next one:
 * WebKit draws no frame while tasks keep coming, so a typed character would not show until the
 * work is done.
 */
const framePeriodMs = 48;
/** The longest a slice waits for a frame that is slow to come. */
const frameWaitMs = 32;

/** The inputs whose change the user waits to see: a key, a press, a click, a field's new text. */
const changingInput = ["keydown", "pointerdown", "click", "input"];

export interface Pacing {
  /**
   * What long work done in slices waits for between two of them: the next frame when one is due
   * (`lastFrame` is when the work last waited for one) or input waits for one, else a task, so that
   * input is handled. A page out of sight draws no frames and does not wait. Resolves with the time
   * of the last frame waited for.
   */
  betweenSlices(lastFrame: number): Promise<number>;
  /**
   * Whether the user's last input in this page came after the last frame long work saw drawn. Its
   * change is then drawn after the next step, not when the pacing would let a frame through, and a
   * frame slow to come is waited for again after every step until it has been drawn.
   */
  inputWaiting(): boolean;
}

export function createPacing(platform: PacingPlatform): Pacing {
  const nextTask = createNextTask(platform);
  const msSinceInput = createMsSinceInput(platform);
  /** When long work last saw a frame begin: what changed before it is on the screen. */
  let drawnAt = -Infinity;

  const inputWaiting = () =>
    platform.framesDrawn() && platform.now() - msSinceInput(changingInput) > drawnAt;

  const frameOrWait = () =>
    platform.promise<void>((resolve) => {
      let waiting = true;
      const go = () => {
        if (!waiting) return;
        waiting = false;
        platform.clearTimer(timer);
        resolve();
      };
      const timer = platform.setTimer(go, frameWaitMs);
      platform.requestFrame(() => {
        drawnAt = platform.now();
        go();
      });
    });

  return {
    inputWaiting,
    async betweenSlices(lastFrame) {
      if (
        platform.framesDrawn() &&
        (platform.now() - lastFrame >= framePeriodMs || inputWaiting())
      ) {
        await frameOrWait();
        // A task after the frame's callbacks, so after its painting too.
        await nextTask();
        return platform.now();
      }
      await nextTask();
      return lastFrame;
    },
  };
}

// Marked pure so that a script which makes its own pacing (the shell's call layer) leaves this out.
const pagePacing = /* @__PURE__ */ createPacing(pagePlatform);
export function betweenSlices(lastFrame: number): Promise<number> {
  return pagePacing.betweenSlices(lastFrame);
}
export function inputWaiting(): boolean {
  return pagePacing.inputWaiting();
}
