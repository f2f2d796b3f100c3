import { type PacingPlatform, pagePlatform } from "./pacing-platform";

/** The user at work: a key or a pointer button pressed, the wheel turned. */
const pressing = ["keydown", "pointerdown", "wheel"];

export type MsSinceInput = (types?: readonly string[]) => number;

/**
 * `msSinceInput` on the given platform. It keeps to indexes and plain comparisons, with no method
 * of an array or a map, so that the call layer's copy uses nothing but its platform.
 */
export function createMsSinceInput(platform: PacingPlatform): MsSinceInput {
  /** When each kind of input listened for last came; listened for from the first ask on. */
  const lastAt: Record<string, number> = Object.create(null) as Record<string, number>;
  const listen = (type: string) => {
    lastAt[type] = -Infinity;
    platform.listen(type, () => {
      lastAt[type] = platform.now();
    });
  };
  return (types = pressing) => {
    let last = -Infinity;
    for (let i = 0; i < types.length; i += 1) {
      const type = types[i] as string;
      if (!(type in lastAt)) listen(type);
      const at = lastAt[type] as number;
      if (at > last) last = at;
    }
    return platform.now() - last;
  };
}

/**
 * Milliseconds since the user last gave one of the `types` of input in this page (by default a key
 * or a pointer button pressed or the wheel turned): each type is listened for from the first call
 * that names it on, before any handler of the page's own.
 */
export const msSinceInput: MsSinceInput = /* @__PURE__ */ createMsSinceInput(pagePlatform);
