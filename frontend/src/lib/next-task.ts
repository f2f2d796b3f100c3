import { type PacingPlatform, pagePlatform } from "./pacing-platform";

/** `nextTask` on the given platform. */
export function createNextTask(platform: PacingPlatform): () => Promise<void> {
  return () => platform.promise<void>((resolve) => platform.postTask(() => resolve()));
}

/**
 * Resolves in a later task of the event loop, so that long work done in steps lets the page handle
 * input and paint between them. A message, not a timer: timers of a hidden window are slowed down.
 */
export const nextTask: () => Promise<void> = /* @__PURE__ */ createNextTask(pagePlatform);
