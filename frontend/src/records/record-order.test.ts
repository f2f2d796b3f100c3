import { describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import { sortByLastChange } from "./record-order";

describe("sortByLastChange", () => {
  it("puts the newest change first, uses the creation time where there is none, keeps ties", () => {
    const old = makeRecord({ id: "old", createdAt: "2024-01-01T00:00:00.000Z" });
    const edited = makeRecord({
      id: "edited",
      createdAt: "2023-01-01T00:00:00.000Z",
      updatedAt: "2025-01-01T00:00:00.000Z",
    });
    const tieA = makeRecord({ id: "tieA", createdAt: "2024-06-01T00:00:00.000Z" });
    const tieB = makeRecord({ id: "tieB", createdAt: "2024-06-01T00:00:00.000Z" });
    const sorted = sortByLastChange([old, tieA, edited, tieB]);
    expect(sorted.map((record) => record.id)).toEqual(["edited", "tieA", "tieB", "old"]);
  });
});
