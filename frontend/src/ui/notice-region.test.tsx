import { render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import { NoticeRegion } from "./notice-region";

describe("a new notice out of sight", () => {
  afterEach(() => {
    // jsdom has no scrolling: the stand-in is put on for one test at a time.
    delete (Element.prototype as Partial<Element>).scrollIntoView;
  });

  const line = (text: string | null) => (
    <NoticeRegion role="alert">{text && <div className="notice-card">{text}</div>}</NoticeRegion>
  );

  it("is scrolled into view once per new text, and never on a page kept out of sight", () => {
    const scrolled = vi.fn();
    Element.prototype.scrollIntoView = scrolled;

    const view = render(line(null));
    view.rerender(line("Bu ilan no ile kayit zaten var."));
    view.rerender(line("Bu ilan no ile kayit zaten var."));
    expect(scrolled.mock.calls).toEqual([[{ block: "nearest" }]]);
    expect(scrolled.mock.contexts[0]).toBe(screen.getByText("Bu ilan no ile kayit zaten var."));

    view.rerender(<main hidden>{line("Kayit silinemedi.")}</main>);
    expect(scrolled).toHaveBeenCalledTimes(1);
  });

  it("is left where it is where the engine cannot scroll", () => {
    const view = render(line(null));
    expect(() => view.rerender(line("Kayit silinemedi."))).not.toThrow();
  });
});
