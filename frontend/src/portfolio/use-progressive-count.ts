import { useCallback, useEffect, useState } from "react";

import { keptCount, whenIdle } from "./progressive-count";

export interface ProgressiveCountOptions {
  /** Shown at once when the list changes wholly: enough for the cards in sight. */
  first: number;
  /** Added each time the page is idle. */
  batch: number;
}

interface Shown {
  keys: readonly string[];
  count: number;
}

/**
 * How many of the list whose item keys are `keys` to render now: the first ones at once, the rest a
 * batch at a time in idle time while `wanted` (the end of what is rendered is near the window), so that
 * a long list never holds the page for long and costs only what has been in sight. A new `keys` array
 * keeps what was rendered of the former one (see keptCount). The function returned beside the count
 * adds a batch at once, for when the end of what is rendered comes in sight.
 */
export function useProgressiveCount(
  keys: readonly string[],
  { first, batch }: ProgressiveCountOptions,
  wanted = true,
): [number, () => void] {
  const [shown, setShown] = useState<Shown>(() => ({
    keys,
    count: Math.min(first, keys.length),
  }));
  let current = shown;
  if (shown.keys !== keys) {
    // Adjusted while rendering, so that no frame shows the new list at the former count.
    current = { keys, count: keptCount(new Set(shown.keys.slice(0, shown.count)), keys, first) };
    setShown(current);
  }

  const { count } = current;
  const more = useCallback(
    () =>
      setShown((latest) =>
        latest.keys === keys
          ? { keys, count: Math.min(keys.length, latest.count + batch) }
          : latest,
      ),
    [keys, batch],
  );
  useEffect(() => {
    if (wanted && count < keys.length) return whenIdle(more);
  }, [keys, count, more, wanted]);

  return [count, more];
}
