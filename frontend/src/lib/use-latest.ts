import { useLayoutEffect, useRef } from "react";

/**
 * A ref that always holds the value of the last rendering, for handlers that wait (a removal in a
 * row of removals) and must then look at the state as it is, not as it was when they started.
 */
export function useLatest<T>(value: T): { readonly current: T } {
  const ref = useRef(value);
  useLayoutEffect(() => {
    ref.current = value;
  });
  return ref;
}
