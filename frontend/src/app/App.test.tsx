import { render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { accountKey, sessionKey } from "../account/user-account";
import { manualOwnersKey } from "../owners/manual-owner";
import { settingsKey } from "../records/company-settings";
import { recordsStorageKey } from "../records/fallback-records";
import { makeRecord } from "../testing/record-fixtures";
import { storeSignedInUser } from "../testing/signed-in";
import { apiSessionKey } from "../workspace/api-session";
import { App } from "./App";

// The start-up load and the renders behind each click take a while on a busy machine.
const slow = { timeout: 10_000 };
vi.setConfig({ testTimeout: 30_000 });

const villa = makeRecord({ id: "villa", title: "Deniz manzarali villa", status: "Satilik" });
const shop = makeRecord({ id: "shop", title: "Cadde ustu dukkan", status: "Kiralik" });

/** Starts the app signed in, on the browser's record list, and waits for the start-up load. */
async function startWithRecords() {
  storeSignedInUser();
  localStorage.setItem(recordsStorageKey, JSON.stringify([villa, shop]));
  const view = render(<App />);
  await screen.findByText(villa.title, {}, slow);
  return view;
}

function card(title: string): HTMLElement {
  return screen.getByText(title).closest("article")!;
}

describe("the main screen", () => {
  it("holds the toolbar, the tab page and the dialogs in that order, and counts every record", async () => {
    const { container } = await startWithRecords();
    await userEvent.click(screen.getByRole("button", { name: "Destek" }));

    const shell = container.querySelector(".app-shell")!;
    expect(Array.from(shell.children, (child) => `${child.tagName}.${child.className}`)).toEqual([
      "HEADER.app-toolbar",
      "MAIN.workspace-grid",
      "DIV.pdf-customer-modal",
    ]);
    await userEvent.type(screen.getByLabelText("Kayit ara"), "villa");
    expect(screen.queryByText(shop.title)).toBeNull();
    expect(container.querySelector(".portfolio-count")?.textContent).toBe("2 ilan kayitli");
  });

  it("drops a removed record from the selection", async () => {
    await startWithRecords();
    await userEvent.click(screen.getByRole("button", { name: "Secim yap" }));
    await userEvent.click(within(card(villa.title)).getByRole("button", { name: "Sec" }));
    const deleteSelected = screen.getByRole("button", { name: "Secileni sil" });
    expect((deleteSelected as HTMLButtonElement).disabled).toBe(false);

    await userEvent.click(within(card(villa.title)).getByRole("button", { name: "Sil" }));

    await waitFor(() => expect(screen.queryByText(villa.title)).toBeNull(), slow);
    // The selection is trimmed in the effect after the rendering that drops the card.
    await waitFor(() => expect((deleteSelected as HTMLButtonElement).disabled).toBe(true), slow);
  });

  it("keeps the records tab's cards out of sight while the settings show, and shows the same ones again", async () => {
    const { container } = await startWithRecords();
    const records = container.querySelector<HTMLElement>("main.workspace-grid")!;
    const villaCard = card(villa.title);

    await userEvent.click(screen.getByRole("button", { name: "Firma Ayarlari" }));
    expect(container.querySelector(".settings-grid")).not.toBeNull();
    expect(records.hidden).toBe(true);
    expect(screen.queryByRole("button", { name: "Secim yap" })).toBeNull();

    await userEvent.click(screen.getByRole("button", { name: "Kayit ve Liste" }));
    expect(container.querySelector(".settings-grid")).toBeNull();
    expect(records.hidden).toBe(false);
    expect(card(villa.title)).toBe(villaCard);
  });
});

describe("the common dialog frame", () => {
  it("stays open on a click inside its box and on Escape, and closes on the backdrop", async () => {
    await startWithRecords();
    await userEvent.click(screen.getByRole("button", { name: "Destek" }));
    const dialog = screen.getByRole("dialog");
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(Array.from(dialog.children, (child) => child.className)).toEqual([
      "gallery-backdrop",
      "pdf-customer-content support-modal-content",
    ]);

    await userEvent.click(within(dialog).getByRole("heading", { name: "Destek" }));
    await userEvent.keyboard("{Escape}");
    expect(screen.getByRole("dialog")).toBe(dialog);

    await userEvent.click(dialog.querySelector(".gallery-backdrop")!);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("the first rendering", () => {
  it("reads web storage as settings, owners, account and session, before anything is written", () => {
    storeSignedInUser();
    const calls: string[] = [];
    const { getItem, setItem } = Storage.prototype;
    vi.spyOn(Storage.prototype, "getItem").mockImplementation(function (this: Storage, key) {
      calls.push(`read ${key}`);
      return getItem.call(this, key);
    });
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, key, value) {
      calls.push(`write ${key}`);
      setItem.call(this, key, value);
    });

    render(<App />);

    const firstWrite = calls.findIndex((call) => call.startsWith("write "));
    expect(calls.slice(0, firstWrite)).toEqual([
      `read ${settingsKey}`,
      `read ${manualOwnersKey}`,
      `read ${accountKey}`,
      // The session names the account only if it is the stored one: the account is read again.
      `read ${accountKey}`,
      `read ${sessionKey}`,
    ]);
  });
});

describe("the shared-workspace session at start", () => {
  const session = {
    apiUrl: "http://127.0.0.1:4010",
    accessToken: "access",
    refreshToken: "refresh",
    email: "danisman@ornek.com",
    role: "admin",
    accessExpiresAt: "",
    refreshExpiresAt: "",
  };

  it("removes a stored session that lacks a required field", async () => {
    storeSignedInUser();
    localStorage.setItem(apiSessionKey, JSON.stringify({ ...session, refreshToken: "" }));
    render(<App />);
    await waitFor(() => expect(localStorage.getItem(apiSessionKey)).toBeNull(), slow);
  });

  it("keeps the screens up when web storage refuses to write the session", async () => {
    storeSignedInUser();
    localStorage.setItem(apiSessionKey, JSON.stringify(session));
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (
      this: Storage,
      key: string,
      value: string,
    ) {
      if (key === apiSessionKey) throw new DOMException("quota", "QuotaExceededError");
      setItem.call(this, key, value);
    });
    const errorLog = vi.spyOn(console, "error").mockImplementation(() => {});

    render(<App />);

    expect(await screen.findByText("0 ilan kayitli", {}, slow)).toBeTruthy();
    // The stored session is read back and rewritten a moment after the first rendering.
    await waitFor(
      () =>
        expect(errorLog).toHaveBeenCalledWith("Sunucu oturumu kaydedilemedi:", expect.anything()),
      slow,
    );
  });
});
