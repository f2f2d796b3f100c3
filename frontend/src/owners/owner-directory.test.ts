import { describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import type { ManualOwner } from "./manual-owner";
import { loadManualOwners, manualOwnersKey, newManualOwner } from "./manual-owner";
import { ownerDirectory, withManualOwner } from "./owner-directory";

function owner(id: string, fields: Partial<ManualOwner> = {}): ManualOwner {
  return { ...newManualOwner(), id, ownerName: `Sahip ${id}`, ...fields };
}

const empty = { ownerName: "", ownerPhone: "", ownerEmail: "", ownerNote: "" };

describe("ownerDirectory", () => {
  it.each([
    { name: "nothing to list", manual: [], records: [], cards: [] },
    {
      name: "records without owner details, or with blanks only, are left out",
      manual: [],
      records: [
        makeRecord({ id: "r1", ...empty }),
        makeRecord({
          id: "r2",
          ownerName: "  ",
          ownerPhone: "\t",
          ownerEmail: " ",
          ownerNote: "\n",
        }),
      ],
      cards: [],
    },
    {
      name: "any one owner field makes a record's card, a note alone included",
      manual: [],
      records: [
        makeRecord({ id: "r1", ...empty, ownerNote: "Aksam arayin" }),
        makeRecord({ id: "r2", ...empty, ownerEmail: "s@ornek.com" }),
        makeRecord({ id: "r3", ...empty, ownerPhone: " 0555 " }),
        makeRecord({ id: "r4", ...empty, ownerName: "Ayse" }),
      ],
      cards: ["r1", "r2", "r3", "r4"],
    },
    {
      name: "manual owners first in list order, then records in list order",
      manual: [owner("m2"), owner("m1")],
      records: [
        makeRecord({ id: "r2", ownerName: "B" }),
        makeRecord({ id: "r0", ...empty }),
        makeRecord({ id: "r1", ownerName: "A" }),
      ],
      cards: ["m2", "m1", "r2", "r1"],
    },
    {
      name: "every manual owner is listed, whatever it holds",
      manual: [owner("m1", empty)],
      records: [],
      cards: ["m1"],
    },
  ])("$name", ({ manual, records, cards }) => {
    expect(ownerDirectory(manual, records).map((entry) => entry.id)).toEqual(cards);
  });

  it("copies the values unchanged, manual owners titled 'Manuel kayit' with listing number '-'", () => {
    const record = makeRecord({
      id: "r1",
      title: "",
      listingNo: "A-7",
      ownerName: " Ayse ",
      ownerPhone: "",
      ownerEmail: "a@o.com",
      ownerNote: "",
    });
    const manual = owner("m1", { ownerName: "   ", ownerPhone: "0555", ownerNote: "not" });
    expect(ownerDirectory([manual], [record])).toEqual([
      {
        id: "m1",
        title: "Manuel kayit",
        listingNo: "-",
        ownerName: "   ",
        ownerPhone: "0555",
        ownerEmail: "",
        ownerNote: "not",
      },
      {
        id: "r1",
        title: "",
        listingNo: "A-7",
        ownerName: " Ayse ",
        ownerPhone: "",
        ownerEmail: "a@o.com",
        ownerNote: "",
      },
    ]);
  });
});

describe("withManualOwner", () => {
  it.each([
    { name: "nothing typed", draft: empty, saved: false },
    { name: "a note alone", draft: { ...empty, ownerNote: "Not" }, saved: false },
    { name: "blanks only", draft: { ...empty, ownerName: "   ", ownerEmail: "\t" }, saved: false },
    {
      name: "blank name and a phone",
      draft: { ...empty, ownerName: "   ", ownerPhone: "1" },
      saved: true,
    },
    { name: "an e-mail only", draft: { ...empty, ownerEmail: "x" }, saved: true },
  ])("$name", ({ draft, saved }) => {
    const existing = [owner("m1")];
    const entry = { ...newManualOwner(), ...draft };
    expect(withManualOwner(existing, entry)).toEqual(saved ? [entry, ...existing] : null);
  });
});

describe("loadManualOwners", () => {
  const stored = owner("m1", { ownerPhone: "0555", createdAt: "2024-02-02T00:00:00.000Z" });
  it.each([
    { name: "nothing stored", text: null, ids: [] },
    { name: "not JSON", text: "[{", ids: [] },
    { name: "an object, not an array", text: JSON.stringify(stored), ids: [] },
    { name: "a stored list", text: JSON.stringify([stored, owner("m2")]), ids: ["m1", "m2"] },
    {
      name: "items that are not owners",
      text: JSON.stringify([null, 3, "x", stored]),
      ids: ["m1"],
    },
  ])("$name", ({ text, ids }) => {
    if (text !== null) localStorage.setItem(manualOwnersKey, text);
    const owners = loadManualOwners();
    expect(owners.map((item) => item.id)).toEqual(ids);
    if (owners[0]?.id === "m1") expect(owners[0]).toEqual(stored);
  });

  it("reads fields that are not text as empty", () => {
    localStorage.setItem(
      manualOwnersKey,
      JSON.stringify([{ id: "m1", ownerName: 5, ownerNote: null }]),
    );
    expect(loadManualOwners()).toEqual([
      { id: "m1", ownerName: "", ownerPhone: "", ownerEmail: "", ownerNote: "", createdAt: "" },
    ]);
  });
});
