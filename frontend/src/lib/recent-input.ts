let lastInputAt = Number.NEGATIVE_INFINITY;
let listening = false;

function noteInput(): void {
  lastInputAt = performance.now();
}

/**
 * Milliseconds since the user last pressed a key, pressed or released a pointer button (a click),
 * typed or pasted into a field or turned the wheel in this page: listened for from the first call on,
 * before any handler of the page's own.
 */
export function msSinceInput(): number {
  if (!listening) {
    listening = true;
    for (const type of ["keydown", "pointerdown", "click", "input", "wheel"]) {
      window.addEventListener(type, noteInput, { capture: true, passive: true });
    }
  }
  return performance.now() - lastInputAt;
}
