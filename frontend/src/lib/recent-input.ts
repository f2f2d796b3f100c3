/** When each kind of input listened for last came; listened for from the first ask on. */
const lastAt = new Map<string, number>();

function listen(type: string): void {
  lastAt.set(type, Number.NEGATIVE_INFINITY);
  window.addEventListener(type, () => lastAt.set(type, performance.now()), {
    capture: true,
    passive: true,
  });
}

/** The user at work: a key or a pointer button pressed, the wheel turned. */
const pressing = ["keydown", "pointerdown", "wheel"];

/**
 * Milliseconds since the user last gave one of the `types` of input in this page (by default a key
 * or a pointer button pressed or the wheel turned): each type is listened for from the first call
 * that names it on, before any handler of the page's own.
 */
export function msSinceInput(types: readonly string[] = pressing): number {
  let last = Number.NEGATIVE_INFINITY;
  for (const type of types) {
    if (!lastAt.has(type)) listen(type);
    last = Math.max(last, lastAt.get(type) ?? Number.NEGATIVE_INFINITY);
  }
  return performance.now() - last;
}
