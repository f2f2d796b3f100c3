import { describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import { emptyDraft } from "../records/property-draft";
import { editedRecord, isDuplicateListingNo } from "./record-save";

describe("isDuplicateListingNo", () => {
  const stored = [
    makeRecord({ id: "a", listingNo: "AB-12" }),
    makeRecord({ id: "b", listingNo: "ai-1" }),
  ];

  it.each<[string, string, string | null, boolean]>([
    ["case and a trailing blank", "ab-12 ", null, true],
    ["capital I against i (I lower-cases to ı)", "AI-1", null, false],
    ["capital İ against i", "Aİ-1", null, true],
    ["editing a record without changing its number", "AB-12", "a", false],
    ["editing another record to a taken number", "ab-12", "b", true],
    ["blanks only", "   ", null, false],
  ])("%s", (_, listingNo, exceptId, expected) => {
    expect(isDuplicateListingNo(stored, listingNo, exceptId)).toBe(expected);
  });
});

describe("editedRecord", () => {
  it("keeps identity, creation time and customer fields, and stamps the change", () => {
    const stored = makeRecord({
      id: "r1",
      createdAt: "2024-01-01T00:00:00.000Z",
      customerName: "Ayse",
      customerNote: "arayacak",
      images: ["x"],
    });
    const draft = { ...emptyDraft(), title: "Yeni baslik", images: ["y", "z"] };
    const updated = editedRecord(stored, draft, "2025-02-03T04:05:06.007Z");
    expect(updated).toMatchObject({
      id: "r1",
      createdAt: "2024-01-01T00:00:00.000Z",
      updatedAt: "2025-02-03T04:05:06.007Z",
      title: "Yeni baslik",
      customerName: "Ayse",
      customerNote: "arayacak",
      images: ["y", "z"],
    });
  });
});
