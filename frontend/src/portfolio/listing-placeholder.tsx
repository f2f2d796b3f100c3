import { useLayoutEffect, useRef } from "react";

interface ListingPlaceholderProps {
  /** Cards shown before it. */
  shown: number;
  /** Cards still to come. */
  rest: number;
  /** Asks for more cards at once: the placeholder's top is in sight. */
  onInSight: () => void;
}

/**
 * Holds the place of the cards not rendered yet at the end of the list grid, as tall as they will be
 * at the height per card of those shown, so that the list's end is never empty while scrolling and the
 * scroll bar hardly moves as they arrive.
 */
export function ListingPlaceholder({ shown, rest, onInSight }: ListingPlaceholderProps) {
  const own = useRef<HTMLDivElement>(null);

  useLayoutEffect(() => {
    const element = own.current!;
    const grid = element.parentElement!;
    // A tab out of sight is not measured: nothing of it is in the window to fill, and where it is not
    // laid out, measuring it would lay out every card in it.
    if (element.closest("[hidden]") !== null || element.checkVisibility?.() === false) return;
    // The layout the coming frame needs anyway; the height set afterwards moves nothing before it.
    const top = element.getBoundingClientRect().top;
    const above = top - grid.getBoundingClientRect().top;
    if (above > 0) element.style.height = `${Math.round((above / shown) * rest)}px`;
    // The cards shown end inside the window (a tall one): more before this frame is painted. Not when
    // the window is wholly in the placeholder, far down the list: the cards up to there come in turn.
    if (top >= 0 && top < element.ownerDocument.documentElement.clientHeight) onInSight();
  }, [shown, rest, onInSight]);

  return <div ref={own} className="listing-placeholder" aria-hidden="true" />;
}
