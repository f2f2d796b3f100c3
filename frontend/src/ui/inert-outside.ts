const follows = (first: Element, second: Element): boolean =>
  (first.compareDocumentPosition(second) & Node.DOCUMENT_POSITION_FOLLOWING) !== 0;

/**
 * Every element beside `element` and beside each of its ancestors below the body: the rest of the page, but for a
 * dialog drawn after `element`, which lies above it.
 */
function restOfPage(element: Element): Element[] {
  const rest: Element[] = [];
  const body = element.ownerDocument.body;
  for (
    let inside = element;
    inside !== body && inside.parentElement;
    inside = inside.parentElement
  ) {
    for (const sibling of inside.parentElement.children) {
      const above = sibling.matches('[aria-modal="true"]') && follows(inside, sibling);
      if (sibling !== inside && !above) rest.push(sibling);
    }
  }
  return rest;
}

/**
 * Makes the rest of the page inert around `element` and adds to `marked` what it made so, leaving
 * alone what is inert already. Called again while `element` shows, it catches what was drawn or
 * released since.
 */
export function makeRestInert(element: Element, marked: Set<Element>): void {
  for (const other of restOfPage(element)) {
    if (!other.hasAttribute("inert")) {
      other.setAttribute("inert", "");
      marked.add(other);
    }
  }
}

/**
 * Releases what `makeRestInert` marked, but for a screen kept out of sight (`hidden`), which is
 * inert on its own account by then.
 */
export function releaseInert(marked: Set<Element>): void {
  for (const element of marked) {
    if (!element.hasAttribute("hidden")) element.removeAttribute("inert");
  }
  marked.clear();
}
