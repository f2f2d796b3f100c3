import { act, fireEvent, screen, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { deleteRecord } from "../records/record-store";
import { fakeFrames, idleTurn, realFrames } from "../testing/fake-frames";
import { fakeIntersection } from "../testing/fake-intersection";
import { makeRecord } from "../testing/record-fixtures";
import { batchPauseMs } from "./progressive-count";
import { renderRecordsPage } from "../testing/records-page-harness";

vi.mock("../records/record-store", () => ({
  loadRecords: vi.fn(),
  upsertRecord: vi.fn(),
  deleteRecord: vi.fn(),
  deleteAllRecords: vi.fn(),
}));

// More than the list renders at once; every third lies in Kazan.
const records = Array.from({ length: 40 }, (_, index) =>
  makeRecord({
    id: `r${index}`,
    title: `Ilan ${index}`,
    district: index % 3 === 0 ? "Kazan" : "Konak",
  }),
);
const titles = (list: typeof records) => list.map((record) => record.title);
const inKazan = records.filter((record) => record.district === "Kazan");

beforeEach(() => {
  vi.mocked(deleteRecord).mockReset().mockResolvedValue(undefined);
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
  fakeFrames();
});

afterEach(realFrames);

const shownTitles = () =>
  [...document.querySelectorAll(".listing-grid > .listing-card h3")].map(
    (title) => title.textContent,
  );
const placeholder = () => document.querySelector(".listing-grid > .listing-placeholder");
const search = (text: string) =>
  fireEvent.change(screen.getByLabelText("Kayit ara"), { target: { value: text } });
const cardOf = (title: string) => screen.getByRole("heading", { name: title }).closest("article")!;

function untilComplete() {
  for (let turn = 0; turn < 20 && placeholder(); turn += 1) idleTurn(batchPauseMs);
}

describe("a long portfolio list", () => {
  it("shows the first cards at once and the others in idle time, in order, ending as one list", () => {
    renderRecordsPage({ records });
    const first = shownTitles();
    expect(first.length).toBeGreaterThan(0);
    expect(first.length).toBeLessThan(records.length);
    expect(first).toEqual(titles(records).slice(0, first.length));
    expect(placeholder()!.getAttribute("aria-hidden")).toBe("true");

    idleTurn(batchPauseMs);
    expect(shownTitles().length).toBeGreaterThan(first.length);

    untilComplete();
    expect(shownTitles()).toEqual(titles(records));
    expect(placeholder()).toBeNull();
    expect(vi.getTimerCount()).toBe(0);
  });

  it("shows the right cards when the search changes before the list is complete", () => {
    renderRecordsPage({ records });
    search("kazan");
    expect(shownTitles()).toEqual(titles(inKazan).slice(0, shownTitles().length));
    untilComplete();
    expect(shownTitles()).toEqual(titles(inKazan));

    search("");
    expect(shownTitles()).toEqual(titles(records).slice(0, shownTitles().length));
    untilComplete();
    expect(shownTitles()).toEqual(titles(records));
  });

  it("keeps the cards shown when one is removed before the list is complete", async () => {
    renderRecordsPage({ records });
    idleTurn(batchPauseMs);
    const before = shownTitles();
    await act(async () => {
      fireEvent.click(within(cardOf("Ilan 1")).getByRole("button", { name: "Sil" }));
    });
    expect(deleteRecord).toHaveBeenCalledWith("r1");
    const after = shownTitles();
    expect(after.slice(0, before.length - 1)).toEqual(before.filter((title) => title !== "Ilan 1"));

    untilComplete();
    expect(shownTitles()).toEqual(titles(records).filter((title) => title !== "Ilan 1"));
  });

  it("builds the cards out of sight only while the list's end is near the window", () => {
    const intersection = fakeIntersection();
    renderRecordsPage({ records });
    const grid = document.querySelector(".listing-grid")!;
    const first = shownTitles().length;
    expect(grid.getAttribute("aria-busy")).toBe("true");

    intersection.crossing(placeholder()!, false);
    idleTurn(batchPauseMs);
    idleTurn(batchPauseMs);
    expect(shownTitles().length).toBe(first);
    expect(grid.hasAttribute("aria-busy")).toBe(false);
    expect(vi.getTimerCount()).toBe(0);

    intersection.crossing(placeholder()!, true);
    expect(grid.getAttribute("aria-busy")).toBe("true");
    untilComplete();
    expect(shownTitles()).toEqual(titles(records));
    expect(grid.hasAttribute("aria-busy")).toBe(false);
  });

  it("keeps the selection across cards that come later and cards that come again", () => {
    renderRecordsPage({ records });
    fireEvent.click(screen.getByRole("button", { name: "Secim yap" }));
    fireEvent.click(within(cardOf("Ilan 1")).getByRole("button", { name: "Sec" }));
    search("kazan");
    search("");

    untilComplete();
    expect(cardOf("Ilan 1").className).toBe("listing-card selection-active");
    expect(within(cardOf("Ilan 39")).getByRole("button", { name: "Sec" })).toBeTruthy();
    expect(screen.getByRole("button", { name: "Secileni sil" })).toHaveProperty("disabled", false);
  });
});
