import { msSinceInput } from "../lib/recent-input";

/**
 * How many of the list `next` to show at once, when the first of them so far were `shown`: as far as
 * the list goes while at most `allowance` of its cards would be new ones. Cards already shown cost
 * nothing to keep, so narrowing a search keeps every match that was on screen, a removed or edited
 * card leaves the others in place, and a list that changes wholly starts again with `allowance`.
 */
export function keptCount(
  shown: ReadonlySet<string>,
  next: readonly string[],
  allowance: number,
): number {
  let fresh = 0;
  for (const [index, key] of next.entries()) {
    if (shown.has(key)) continue;
    fresh += 1;
    if (fresh > allowance) return index;
  }
  return next.length;
}

// The longest a batch waits for the next frame. On a busy machine frames come a few a second: batches
// that waited for each would leave a long list incomplete for a minute, while this pause alone already
// lets the engine paint between them. It also runs the batches of a window out of sight, which has no
// frames.
const frameWaitMs = 32;

// The least time from one batch to the next. Each batch costs a frame, and where the display is in
// software the X server copies every frame whole: at a frame every 60 ms or so, it delivered keys and
// clicks up to half a second late. The cards out of sight arrive more slowly; those in sight, and those
// scrolled towards, never wait for it (see ListingPlaceholder).
export const batchPauseMs = 80;

// A batch waits until the user has given no input for this long: the frame that shows a typed
// character or a click comes first, without a batch's cards to lay out and paint with it.
const inputQuietMs = 120;

/** Runs `task` when the page has time to spare; the returned function calls it off. */
export function whenIdle(task: () => void): () => void {
  if (typeof globalThis.requestIdleCallback === "function") {
    // The timeout keeps the list growing while the page stays busy (a scroll, an animation).
    const id = requestIdleCallback(task, { timeout: 200 });
    return () => cancelIdleCallback(id);
  }
  // Without idle callbacks (WebKit), after a pause, as a task of its own after the next frame: the
  // engine paints no frame while tasks keep coming, so batches run back to back kept a typed character
  // or another tab off the screen for hundreds of milliseconds. The batch's own layout is done within
  // its task (see ListingPlaceholder), so no frame gathers the style work of several batches.
  const run = () => {
    const quiet = msSinceInput();
    if (quiet < inputQuietMs) timer = setTimeout(run, inputQuietMs - quiet);
    else task();
  };
  let frame = 0;
  let timer = setTimeout(() => {
    timer = setTimeout(run, frameWaitMs);
    frame = requestAnimationFrame(() => {
      clearTimeout(timer);
      timer = setTimeout(run, 0);
    });
  }, batchPauseMs);
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}
