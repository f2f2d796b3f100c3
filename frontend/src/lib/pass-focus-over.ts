/** The controls that can take the keyboard focus, as one selector. */
export const focusable = [
  "a[href]",
  "button:not(:disabled)",
  "input:not(:disabled)",
  "select:not(:disabled)",
  "textarea:not(:disabled)",
  '[tabindex]:not([tabindex="-1"])',
].join(", ");

const follows = (first: Node, second: Node): boolean =>
  (first.compareDocumentPosition(second) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;

/**
 * For a region kept out of sight whose controls can still take the focus: moves the focus that has
 * just entered it from `from` on past it, the way it was going. Coming from before the region (or
 * from nowhere) it goes to the first control after it, coming from after it to the last control
 * before it; where there is none, the focus is dropped.
 */
export function passFocusOver(region: HTMLElement, from: Element | null): void {
  const outside = [...region.ownerDocument.querySelectorAll<HTMLElement>(focusable)].filter(
    (element) => !region.contains(element),
  );
  const backwards = from !== null && !region.contains(from) && follows(region, from);
  const next = backwards
    ? outside.filter((element) => follows(element, region)).at(-1)
    : outside.find((element) => follows(region, element));
  if (next) {
    next.focus();
  } else if (region.contains(region.ownerDocument.activeElement)) {
    (region.ownerDocument.activeElement as HTMLElement).blur();
  }
}
