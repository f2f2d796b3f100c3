import { render } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { fakeIntersection } from "../testing/fake-intersection";
import { ListingPlaceholder } from "./listing-placeholder";

const windowHeight = 900;

beforeEach(() => {
  vi.spyOn(document.documentElement, "clientHeight", "get").mockReturnValue(windowHeight);
});

afterEach(() => vi.unstubAllGlobals());

/** The grid's top and the placeholder's top, in the window. */
function renderAt(gridTop: number, ownTop: number) {
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (
    this: HTMLElement,
  ) {
    const top = this.classList.contains("listing-placeholder") ? ownTop : gridTop;
    return { top } as DOMRect;
  });
  const onInSight = vi.fn();
  const onNearChange = vi.fn();
  const { container } = render(
    <div className="listing-grid">
      <ListingPlaceholder shown={12} rest={88} onInSight={onInSight} onNearChange={onNearChange} />
    </div>,
  );
  const element = container.querySelector<HTMLElement>(".listing-placeholder")!;
  return { height: element.style.height, onInSight, onNearChange };
}

describe("ListingPlaceholder", () => {
  it("is as tall as the cards to come at the height per card of those shown", () => {
    // Twelve cards in 2,400 px: 200 px a card.
    expect(renderAt(100, 2500).height).toBe("17600px");
  });

  it.each([
    ["just below the window", 200, 1200, false, true],
    ["more than a window below it", 200, 2500, false, false],
    ["its top in the window", -2000, 400, true, true],
    ["the window wholly inside it, far down the list", -9000, -3000, false, true],
    ["wholly above the window", -50000, -45000, false, false],
  ])(
    "asks for more cards at once only with its top in sight, and tells at once whether it is near: %s",
    (_case, grid, own, asks, near) => {
      const placeholder = renderAt(grid, own);
      expect(placeholder.onInSight).toHaveBeenCalledTimes(asks ? 1 : 0);
      expect(placeholder.onNearChange.mock.calls).toEqual([[near]]);
    },
  );

  it("tells each time whether it comes within a window's height below the window", () => {
    const intersection = fakeIntersection();
    const onNearChange = vi.fn();
    const { container, unmount } = render(
      <ListingPlaceholder shown={12} rest={88} onInSight={() => {}} onNearChange={onNearChange} />,
    );
    const element = container.querySelector(".listing-placeholder")!;
    expect(intersection.optionsOf(element)).toEqual([{ rootMargin: "0px 0px 100% 0px" }]);

    onNearChange.mockClear();
    intersection.crossing(element, true);
    intersection.crossing(element, false);
    expect(onNearChange.mock.calls).toEqual([[true], [false]]);

    unmount();
    expect(intersection.optionsOf(element)).toEqual([]);
  });
});
