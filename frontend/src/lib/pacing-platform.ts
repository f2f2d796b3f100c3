/**
 * What the pacing of long work (next-task.ts, recent-input.ts, between-slices.ts) needs of the page.
 * The front end gives the page's own, looked up as they are used; the shell's call layer gives the
 * ones it took before any page script ran, so that nothing it does later goes through a function
 * page script could have replaced.
 */
export interface PacingPlatform {
  now(): number;
  promise<T>(executor: (resolve: (value: T) => void) => void): Promise<T>;
  /** Runs `callback` in a later task: a message, not a timer, since timers of a hidden window are slowed down. */
  postTask(callback: () => void): void;
  /** Whether the page draws frames to wait for: a page out of sight draws none. */
  framesDrawn(): boolean;
  requestFrame(callback: () => void): void;
  setTimer(callback: () => void, ms: number): number;
  clearTimer(id: number): void;
  /** Listens on the window, before any handler of the page's own. */
  listen(type: string, callback: () => void): void;
}

/** The page's own, looked up at every use. */
export const pagePlatform: PacingPlatform = {
  now: () => performance.now(),
  promise: (executor) => new Promise(executor),
  postTask(callback) {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      callback();
    };
    channel.port2.postMessage(null);
  },
  framesDrawn: () =>
    document.visibilityState === "visible" && typeof requestAnimationFrame === "function",
  requestFrame: (callback) => void requestAnimationFrame(() => callback()),
  setTimer: (callback, ms) => window.setTimeout(callback, ms),
  clearTimer: (id) => window.clearTimeout(id),
  listen: (type, callback) =>
    window.addEventListener(type, callback, { capture: true, passive: true }),
};
