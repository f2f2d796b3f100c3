import { screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { recordsStorageKey } from "../records/fallback-records";
import { makeRecord } from "../testing/record-fixtures";
import { storeSignedInUser } from "../testing/signed-in";
import { manualOwnersKey } from "./manual-owner";
import { renderApp } from "../testing/render-app";

function dialog() {
  return screen.getByRole("dialog");
}

function inDialog(label: string) {
  return within(dialog()).getByLabelText(label) as HTMLInputElement;
}

async function press(name: string) {
  await userEvent.click(within(dialog()).getByRole("button", { name }));
}

async function openDirectory() {
  renderApp();
  await userEvent.click(screen.getByRole("button", { name: "Firma Ayarlari" }));
  await userEvent.click(screen.getByRole("button", { name: "Mulk Sahipleri" }));
}

function cards() {
  return Array.from(dialog().querySelectorAll(".owner-list-grid > .owner-list-card"), (card) =>
    Array.from(card.children, (line) => `${line.tagName.toLowerCase()}:${line.textContent}`),
  );
}

function storedOwners() {
  return JSON.parse(localStorage.getItem(manualOwnersKey) ?? "null") as { ownerName: string }[];
}

beforeEach(() => {
  storeSignedInUser();
});

describe("the owner directory dialog", () => {
  it("says so when nobody is listed", async () => {
    localStorage.setItem(recordsStorageKey, JSON.stringify([makeRecord({ ownerName: "  " })]));
    await openDirectory();
    expect(within(dialog()).getByRole("heading", { name: "Mülk sahibi bilgileri" })).toBeTruthy();
    expect(
      within(dialog()).getByText("Henüz mülk sahibi bilgisi girilmiş kayıt yok.").className,
    ).toBe("notice-card");
    expect(storedOwners()).toEqual([]);
  });

  it("shows the records' owners read-only and adds manual owners before them, newest first", async () => {
    localStorage.setItem(
      recordsStorageKey,
      JSON.stringify([
        makeRecord({ title: "", listingNo: "A-1", ownerName: "Ayse", ownerPhone: "0555" }),
        makeRecord({ title: "Bahceli ev", listingNo: "", ownerNote: "Aksam arayin" }),
      ]),
    );
    await openDirectory();
    // The records arrive with the start-up load.
    await vi.waitFor(() => expect(cards()).toHaveLength(2));

    await press("Yeni kayit");
    await userEvent.type(inDialog("Mülk sahibi adı"), "   ");
    await userEvent.type(inDialog("Telefon"), "0532");
    await press("Kaydet");
    expect(within(dialog()).queryByLabelText("Mülk sahibi adı")).toBeNull();
    await press("Yeni kayit");
    expect(inDialog("Telefon").value).toBe("");
    await userEvent.type(inDialog("E-posta"), "ikinci@ornek.com");
    await userEvent.type(inDialog("Not"), "Komsu");
    await press("Kaydet");

    expect(cards()).toEqual([
      [
        "strong:Manuel kayit",
        "span:İlan No: -",
        "span:Mülk sahibi: -",
        "span:Telefon: -",
        "span:E-posta: ikinci@ornek.com",
        "p:Komsu",
      ],
      [
        "strong:Manuel kayit",
        "span:İlan No: -",
        "span:Mülk sahibi:    ",
        "span:Telefon: 0532",
        "span:E-posta: -",
      ],
      [
        "strong:",
        "span:İlan No: A-1",
        "span:Mülk sahibi: Ayse",
        "span:Telefon: 0555",
        "span:E-posta: -",
      ],
      [
        "strong:Bahceli ev",
        "span:İlan No: -",
        "span:Mülk sahibi: -",
        "span:Telefon: -",
        "span:E-posta: -",
        "p:Aksam arayin",
      ],
    ]);
    expect(storedOwners().map((owner) => owner.ownerName)).toEqual(["", "   "]);
  });

  it("refuses a draft with only a note, keeping the form open as it was", async () => {
    await openDirectory();
    await press("Yeni kayit");
    await userEvent.type(inDialog("Not"), "Sadece not");
    await press("Kaydet");
    expect(inDialog("Not").value).toBe("Sadece not");
    expect(cards()).toEqual([]);
    expect(storedOwners()).toEqual([]);
  });

  it("keeps the open form and its values across closing; 'Vazgec' discards them", async () => {
    await openDirectory();
    await press("Yeni kayit");
    await userEvent.type(inDialog("Mülk sahibi adı"), "Mehmet");
    await userEvent.click(dialog().querySelector(".gallery-backdrop")!);
    expect(screen.queryByRole("dialog")).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Mulk Sahipleri" }));
    expect(inDialog("Mülk sahibi adı").value).toBe("Mehmet");
    // "Yeni kayit" hides the form without touching the values.
    await press("Yeni kayit");
    await press("Yeni kayit");
    expect(inDialog("Mülk sahibi adı").value).toBe("Mehmet");
    await press("Vazgec");
    expect(within(dialog()).queryByLabelText("Mülk sahibi adı")).toBeNull();
    await press("Yeni kayit");
    expect(inDialog("Mülk sahibi adı").value).toBe("");
    await press("Kapat");
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("stays usable when web storage refuses the owners", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, key, value) {
      if (key === manualOwnersKey && value !== "[]")
        throw new DOMException("full", "QuotaExceededError");
      setItem.call(this, key, value);
    });
    await openDirectory();
    await press("Yeni kayit");
    await userEvent.type(inDialog("Mülk sahibi adı"), "Zeynep");
    await press("Kaydet");
    expect(cards()[0]).toContain("span:Mülk sahibi: Zeynep");
    expect(storedOwners()).toEqual([]);
  });
});
