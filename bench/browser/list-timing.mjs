// Page-side timing of the portfolio list: from an input event to the first frame painted after the list
// shows the expected cards in sight, with performance marks; and the longest the page's thread was
// held until the list has settled (the cards near the window are there; the others come as the list is
// scrolled towards them), as the most a short timer came late (not the gaps between frames: the web
// view paces those at a second when nothing on the page moves).

/**
 * Page side, self-contained: installs `window.__benchTiming`. The list renders the cards in sight first
 * and holds the place of the others with a placeholder until they come.
 */
export function installTiming() {
  let pending = null;
  let completed = null;
  let arrival = null;
  const cardCount = () => document.querySelectorAll(".listing-grid > .listing-card").length;
  const placeholder = () => document.querySelector(".listing-grid > .listing-placeholder");
  // The list has settled: no records are loading and no cards are on their way (aria-busy).
  const settled = () =>
    !!document.querySelector(".listing-grid") &&
    !document.querySelector('.listing-grid[aria-busy="true"]');
  // All `expected` cards, or, while some are still to come, fewer cards that fill the window down to
  // its bottom edge. Checked from the first frame after the input's own task, in which the application
  // has already rendered the change (React renders a discrete event's update at once).
  function inSight(expected) {
    const rest = placeholder();
    if (!rest) return cardCount() === expected;
    return cardCount() < expected && rest.getBoundingClientRect().top >= window.innerHeight;
  }

  /** Calls `step(held)` every ~10 ms with the milliseconds the timer came late, until it returns true. */
  function followHolds(step) {
    const every = 10;
    let due = performance.now() + every;
    setTimeout(function tick() {
      const now = performance.now();
      if (step(Math.max(0, now - due))) return;
      due = now + every;
      setTimeout(tick, every);
    }, every);
  }

  /** Follows the page from `startedAt` until the list has settled. */
  function followCompletion(startedAt) {
    completed = null;
    let longestHold = 0;
    followHolds((held) => {
      longestHold = Math.max(longestHold, held);
      if (!settled()) return false;
      completed = { completeMs: performance.now() - startedAt, longestHoldMs: longestHold };
      return true;
    });
  }

  function arm(eventType, accepts, expected, name) {
    pending = new Promise((resolve) => {
      const onEvent = (event) => {
        if (!accepts(event)) return;
        window.removeEventListener(eventType, onEvent, true);
        performance.clearMarks();
        performance.clearMeasures();
        performance.mark(`${name}:start`);
        followCompletion(performance.now());
        requestAnimationFrame(function frame() {
          if (!inSight(expected)) {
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
    /**
     * From now on until the list has settled: the longest hold of the page's thread from the first card
     * on (the hold in which it came included) until then, in `arrival()`.
     */
    followArrival() {
      const cardsBefore = cardCount();
      arrival = new Promise((resolve) => {
        let firstAt = null;
        let longestHold = 0;
        followHolds((held) => {
          if (cardCount() === 0) return false;
          firstAt ??= performance.now() - held;
          longestHold = Math.max(longestHold, held);
          if (!settled()) return false;
          resolve({ longestHoldMs: longestHold, spanMs: performance.now() - firstAt, cardsBefore });
          return true;
        });
      });
    },
    /** Whether no records are loading and no cards are on their way. */
    settled,
    /** The figures of `followArrival`, once the list has settled. */
    arrival() {
      return arrival;
    },
    /** The next key pressed, until the list shows `expected` cards in sight. */
    armKeystroke(expected) {
      arm("keydown", () => true, expected, "keystroke");
    },
    /** The next click on the button reading `label`, until the list shows `expected` cards in sight. */
    armTabClick(label, expected) {
      const onTab = (event) =>
        event.target instanceof Element && event.target.closest("button")?.textContent === label;
      arm("click", onTab, expected, "records-tab");
    },
    /** Milliseconds of the armed measurement, once it is complete. */
    result() {
      return pending;
    },
    /**
     * After the armed measurement, once the list has settled: milliseconds from its input event until
     * then, and the longest hold of the page's thread meanwhile; null before.
     */
    completed() {
      return completed;
    },
    /**
     * Resolves once the list has settled and two frames have passed with nothing to do, so the next
     * measurement starts from rest.
     */
    settle() {
      return new Promise((resolve) => {
        (function wait() {
          if (!settled()) {
            setTimeout(wait, 20);
            return;
          }
          window.gc?.();
          requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 50)));
        })();
      });
    },
  };
}

export async function installListTiming(context) {
  await context.addInitScript(installTiming);
}
