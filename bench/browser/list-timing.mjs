// Page-side timing of the portfolio list: from an input event to the first frame painted after the list
// shows the expected number of cards, with performance marks.

/** Page side, self-contained: installs `window.__benchTiming`. */
export function installTiming() {
  let pending = null;
  const cardCount = () => document.querySelectorAll(".listing-grid > .listing-card").length;

  function arm(eventType, accepts, expected, name) {
    pending = new Promise((resolve) => {
      const onEvent = (event) => {
        if (!accepts(event)) return;
        window.removeEventListener(eventType, onEvent, true);
        performance.clearMarks();
        performance.clearMeasures();
        performance.mark(`${name}:start`);
        requestAnimationFrame(function frame() {
          if (cardCount() !== expected) {
            requestAnimationFrame(frame);
            return;
          }
          // The DOM has settled. This frame's style, layout and paint run right after this callback,
          // in the same task; a message posted now is handled once they are done.
          const channel = new MessageChannel();
          channel.port1.onmessage = () => {
            performance.mark(`${name}:painted`);
            resolve(performance.measure(name, `${name}:start`, `${name}:painted`).duration);
          };
          channel.port2.postMessage(null);
        });
      };
      // Capturing on the window: the mark is taken before the application's own handlers run.
      window.addEventListener(eventType, onEvent, true);
    });
  }

  window.__benchTiming = {
    /** The next key pressed, until the list shows `expected` cards. */
    armKeystroke(expected) {
      arm("keydown", () => true, expected, "keystroke");
    },
    /** The next click on the button reading `label`, until the list shows `expected` cards. */
    armTabClick(label, expected) {
      const onTab = (event) =>
        event.target instanceof Element && event.target.closest("button")?.textContent === label;
      arm("click", onTab, expected, "records-tab");
    },
    /** Milliseconds of the armed measurement, once it is complete. */
    result() {
      return pending;
    },
    /** Resolves after two frames with nothing to do, so the next measurement starts from rest. */
    settle() {
      return new Promise((resolve) => {
        window.gc?.();
        requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)));
      });
    },
  };
}

export async function installListTiming(context) {
  await context.addInitScript(installTiming);
}
