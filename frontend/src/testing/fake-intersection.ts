import { act } from "@testing-library/react";
import { vi } from "vitest";

interface Watch {
  target: Element;
  report: IntersectionObserverCallback;
  observer: IntersectionObserver;
  options: IntersectionObserverInit | undefined;
}

/**
 * An IntersectionObserver the test drives: `crossing(element, true)` reports that `element` entered
 * the observed area, to every observer watching it. Undone by `vi.unstubAllGlobals`.
 */
export function fakeIntersection() {
  const watches: Watch[] = [];
  class FakeObserver {
    constructor(
      private readonly report: IntersectionObserverCallback,
      readonly options?: IntersectionObserverInit,
    ) {}
    observe(target: Element) {
      const observer = this as unknown as IntersectionObserver;
      watches.push({ target, report: this.report, observer, options: this.options });
    }
    disconnect() {
      for (let index = watches.length - 1; index >= 0; index -= 1) {
        if (watches[index]!.observer === (this as unknown)) watches.splice(index, 1);
      }
    }
  }
  vi.stubGlobal("IntersectionObserver", FakeObserver);
  return {
    /** The options of the observers watching `element`. */
    optionsOf: (element: Element) =>
      watches.filter((watch) => watch.target === element).map((watch) => watch.options),
    crossing(element: Element, isIntersecting: boolean) {
      act(() => {
        for (const watch of watches.filter((each) => each.target === element)) {
          const entry = { target: element, isIntersecting } as IntersectionObserverEntry;
          watch.report([entry], watch.observer);
        }
      });
    },
  };
}
