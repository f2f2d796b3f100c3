import { useEffect, useLayoutEffect, useRef } from "react";

interface ListingPlaceholderProps {
  /** Cards shown before it. */
  shown: number;
  /** Cards still to come. */
  rest: number;
  /** Asks for more cards at once: the placeholder's top is in sight. */
  onInSight: () => void;
  /** Whether the placeholder is within a window's height of the window, each time that changes. */
  onNearChange: (near: boolean) => void;
}

// How far below the window the list's end counts as near, in window heights: one batch of cards is
// taller than a window, so the cards are there before a scroll reaches them. The observer and the
// placeholder's own measure both use it.
const nearWindows = 1;
const nearMargin = `0px 0px ${nearWindows * 100}% 0px`;

/**
 * Holds the place of the cards not rendered yet at the end of the list grid, as tall as they will be
 * at the height per card of those shown, so that the list's end is never empty while scrolling and the
 * scroll bar hardly moves as they arrive. It tells whether it is near the window, where the cards it
 * stands for are wanted.
 */
export function ListingPlaceholder({
  shown,
  rest,
  onInSight,
  onNearChange,
}: ListingPlaceholderProps) {
  const own = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (typeof IntersectionObserver !== "function") return;
    const observer = new IntersectionObserver(
      (entries) => onNearChange(entries[entries.length - 1]!.isIntersecting),
      { rootMargin: nearMargin },
    );
    observer.observe(own.current!);
    return () => observer.disconnect();
  }, [onNearChange]);

  useLayoutEffect(() => {
    const element = own.current!;
    const grid = element.parentElement!;
    // A tab out of sight is not measured: nothing of it is in the window to fill, and where it is not
    // laid out, measuring it would lay out every card in it.
    if (element.closest("[hidden]") !== null || element.checkVisibility?.() === false) return;
    // The layout the coming frame needs anyway; the height set afterwards moves nothing before it.
    const { top, height } = element.getBoundingClientRect();
    const above = top - grid.getBoundingClientRect().top;
    const ownHeight = above > 0 ? Math.round((above / shown) * rest) : height;
    if (above > 0) element.style.height = `${ownHeight}px`;
    const windowHeight = element.ownerDocument.documentElement.clientHeight;
    // Told at once, as the observer would tell it after the next frame: where frames come slowly, as
    // at start, a batch of cards far below the window would be built meanwhile. A window without
    // height has no layout to tell from; the observer alone tells there.
    if (windowHeight > 0) {
      onNearChange(top < (1 + nearWindows) * windowHeight && top + ownHeight > 0);
    }
    // The cards shown end inside the window (a tall one): more before this frame is painted. Not when
    // the window is wholly in the placeholder, far down the list: the cards up to there come in turn.
    if (top >= 0 && top < windowHeight) onInSight();
  }, [shown, rest, onInSight, onNearChange]);

  return <div ref={own} className="listing-placeholder" aria-hidden="true" />;
}
