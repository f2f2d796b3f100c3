import { nextTask } from "./next-task";
import { msSinceInput } from "./recent-input";

/**
 * Once this long has passed since the last frame long work waited for, it waits for the next one:
 * WebKit draws no frame while tasks keep coming, so a typed character would not show until the
 * work is done.
 */
const framePeriodMs = 48;
/** The longest a slice waits for a frame that is slow to come. */
const frameWaitMs = 32;

/** When long work last saw a frame begin: what changed before it is on the screen. */
let drawnAt = Number.NEGATIVE_INFINITY;

/** The inputs whose change the user waits to see: a key, a press, a click, a field's new text. */
const changingInput = ["keydown", "pointerdown", "click", "input"];

/**
 * Whether the user's last input in this page came after the last frame long work saw drawn. Its
 * change is then drawn after the next step, not when the pacing would let a frame through, and a
 * frame slow to come is waited for again after every step until it has been drawn.
 */
export function inputWaiting(): boolean {
  return framesDrawn() && performance.now() - msSinceInput(changingInput) > drawnAt;
}

/** Whether the page draws frames to wait for: a page out of sight draws none. */
function framesDrawn(): boolean {
  return document.visibilityState === "visible" && typeof requestAnimationFrame === "function";
}

function afterFrame(): Promise<void> {
  return new Promise((resolve) => {
    let waiting = true;
    const go = () => {
      if (!waiting) return;
      waiting = false;
      clearTimeout(timer);
      // A task after the frame's callbacks, so after its painting too.
      void nextTask().then(resolve);
    };
    const timer = setTimeout(go, frameWaitMs);
    requestAnimationFrame(() => {
      drawnAt = performance.now();
      go();
    });
  });
}

/**
 * What long work done in slices waits for between two of them: the next frame when one is due
 * (`lastFrame` is when the work last waited for one) or input waits for one, else a task, so that
 * input is handled. A page out of sight draws no frames and does not wait. Resolves with the time of
 * the last frame waited for.
 */
export async function betweenSlices(lastFrame: number): Promise<number> {
  if (framesDrawn() && (performance.now() - lastFrame >= framePeriodMs || inputWaiting())) {
    await afterFrame();
    return performance.now();
  }
  await nextTask();
  return lastFrame;
}
