import { fireEvent, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { readFallbackRecords, recordsStorageKey } from "../records/fallback-records";
import type { PropertyRecord } from "../records/property-record";
import type { FakeAnswer, SentRequest } from "../testing/fetch-double";
import { pathOf, stubFetch } from "../testing/fetch-double";
import { makeRecord } from "../testing/record-fixtures";
import { storeSignedInUser } from "../testing/signed-in";
import type { SharedApiSession } from "./api-session";
import { apiSessionKey } from "./api-session";
import { renderApp } from "../testing/render-app";

const slow = { timeout: 10_000 };
vi.setConfig({ testTimeout: 30_000 });

const email = "danisman@ornek.com";
const session: SharedApiSession = {
  apiUrl: "http://sunucu.test",
  accessToken: "erisim",
  refreshToken: "yenileme",
  email,
  role: "editor",
  accessExpiresAt: "",
  refreshExpiresAt: "",
};
const signIn = {
  accessToken: "yeni-erisim",
  refreshToken: "yeni-yenileme",
  user: { email, role: "editor" },
};

/** Starts signed in with `records` stored and, when given, a stored workspace session; opens the settings tab. */
async function openSettings(records: PropertyRecord[], stored: SharedApiSession | null = null) {
  storeSignedInUser(email);
  localStorage.setItem(recordsStorageKey, JSON.stringify(records));
  if (stored) localStorage.setItem(apiSessionKey, JSON.stringify(stored));
  renderApp();
  await screen.findByText(`${records.length} ilan kayitli`, {}, slow);
  await userEvent.click(screen.getByRole("button", { name: "Firma Ayarlari" }));
  // Buttons wait for the start-up load.
  await waitFor(
    () =>
      expect(screen.getByRole("button", { name: "Kayitlari getir" })).toHaveProperty(
        "disabled",
        false,
      ),
    slow,
  );
}

function notices(): string[] {
  return [...document.querySelectorAll(".settings-panel .notice-card")].map(
    (element) => element.textContent ?? "",
  );
}

/** Presses "Kayitlari getir" and waits for the notice of `remote` records merged into `merged`. */
async function fetchAllAndWait(remote: number, merged: number) {
  await userEvent.click(screen.getByRole("button", { name: "Kayitlari getir" }));
  const notice = `Ortak API'den ${remote} kayit alindi. Masaustu listesi ${merged} kayitla birlestirildi.`;
  expect(await screen.findByText(notice, {}, slow)).toBeTruthy();
}

async function typePassword(text: string) {
  fireEvent.change(screen.getByLabelText("API sifre"), { target: { value: text } });
}

describe("signing in to the shared workspace", () => {
  it("registers automatically after a refused sign-in and empties the password", async () => {
    const { sent } = stubFetch((request): FakeAnswer =>
      pathOf(request) === "/auth/login"
        ? { status: 401, json: { error: "Hesap bulunamadi." } }
        : { json: signIn },
    );
    await openSettings([]);
    expect(screen.getByText("Bu kullanici icin henuz acik API oturumu yok.")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Baglan" })).toHaveProperty("disabled", true);
    expect(screen.getByRole("button", { name: "API oturumunu kapat" })).toHaveProperty(
      "disabled",
      true,
    );

    await typePassword(" gizli ");
    await userEvent.click(screen.getByRole("button", { name: "Baglan" }));

    expect(
      await screen.findByText("API hesabi otomatik olusturuldu ve oturum acildi.", {}, slow),
    ).toBeTruthy();
    expect(screen.getByText(`${email} ile bagli - rol: editor`)).toBeTruthy();
    expect(screen.getByLabelText("API sifre")).toHaveProperty("value", "");
    expect(sent.map((request) => request.url)).toEqual([
      "http://127.0.0.1:4010/auth/login",
      "http://127.0.0.1:4010/auth/register",
    ]);
    expect(JSON.parse(sent[1]!.body!)).toEqual({ email, password: " gizli " });
    // Tokens stay in memory: the stored session names neither.
    const stored = localStorage.getItem(apiSessionKey) ?? "";
    expect(stored).toContain(email);
    expect(stored).not.toContain("yeni-erisim");
    expect(stored).not.toContain("yeni-yenileme");
  });

  it("shows the sign-in's failure when the registration fails too, and keeps the password", async () => {
    stubFetch((request): FakeAnswer =>
      pathOf(request) === "/auth/login"
        ? { status: 401, json: { error: "Sifre hatali." } }
        : { status: 409, json: { error: "Hesap zaten var." } },
    );
    const errorLog = vi.spyOn(console, "error").mockImplementation(() => {});
    await openSettings([]);
    await typePassword("yanlis");
    await userEvent.click(screen.getByRole("button", { name: "Baglan" }));

    expect(await screen.findByText("Sifre hatali.", {}, slow)).toBeTruthy();
    expect(screen.getByLabelText("API sifre")).toHaveProperty("value", "yanlis");
    expect(errorLog).toHaveBeenCalledWith("API girisi basarisiz:", expect.any(Error));
    expect(localStorage.getItem(apiSessionKey)).toBeNull();

    // Editing the password clears the notice.
    await typePassword("yanlis2");
    expect(screen.queryByText("Sifre hatali.")).toBeNull();
  });

  it("ends the session and says so even when the server cannot be reached", async () => {
    const { sent } = stubFetch(() => {
      throw new TypeError("Failed to fetch");
    });
    await openSettings([], session);
    await userEvent.click(screen.getByRole("button", { name: "API oturumunu kapat" }));
    expect(await screen.findByText("API oturumu kapatildi.", {}, slow)).toBeTruthy();
    expect(screen.getByText("Bu kullanici icin henuz acik API oturumu yok.")).toBeTruthy();
    expect(sent.map(pathOf)).toEqual(["/auth/logout"]);
    await waitFor(() => expect(localStorage.getItem(apiSessionKey)).toBeNull());
  });
});

describe("the user management box", () => {
  it.each(["editor", "Admin"])("is not shown for the role %j", async (role) => {
    await openSettings([], { ...session, role });
    expect(screen.queryByText("API Kullanici Yonetimi")).toBeNull();
  });

  it("loads the users on request and replaces an entry with the server's answer", async () => {
    const users = [
      { id: "u1", email: "bir@ornek.com", role: "viewer", createdAt: "2025-03-05T10:00:00Z" },
      { id: "u2", email: "iki@ornek.com", role: "editor", createdAt: "tarih degil" },
    ];
    const { sent } = stubFetch((request: SentRequest): FakeAnswer => {
      if (pathOf(request) === "/admin/users") return { json: { users } };
      return { json: { user: { ...users[0], role: "admin" } } };
    });
    await openSettings([], { ...session, role: "admin" });
    expect(screen.getByText("API kullanicisi bulunamadi.")).toBeTruthy();

    await userEvent.click(screen.getByRole("button", { name: "Listeyi yenile" }));
    expect(await screen.findByText("bir@ornek.com", {}, slow)).toBeTruthy();
    expect(screen.getByText("05 Mart 2025")).toBeTruthy();
    expect(screen.getByText("tarih degil")).toBeTruthy();
    expect(screen.queryByText("API kullanicisi bulunamadi.")).toBeNull();

    const select = screen.getByLabelText("bir@ornek.com rolu");
    expect(
      within(select)
        .getAllByRole("option")
        .map((option) => option.textContent),
    ).toEqual(["viewer", "editor", "admin"]);
    await userEvent.selectOptions(select, "admin");
    expect(
      await screen.findByText(
        "bir@ornek.com kullanicisinin rolu admin olarak guncellendi.",
        {},
        slow,
      ),
    ).toBeTruthy();
    expect(select).toHaveProperty("value", "admin");
    expect(JSON.parse(sent[1]!.body!)).toEqual({ userId: "u1", role: "admin" });
    // The session's own role is not changed by this.
    expect(screen.getByText(`${email} ile bagli - rol: admin`)).toBeTruthy();
  });
});

describe("send all and fetch all", () => {
  it("fetch without a session tells the user to sign in and sends nothing", async () => {
    const { sent } = stubFetch(() => ({ json: {} }));
    vi.spyOn(console, "error").mockImplementation(() => {});
    await openSettings([makeRecord()]);
    await userEvent.click(screen.getByRole("button", { name: "Kayitlari getir" }));
    expect(await screen.findByText("Once API kullanicisi ile giris yapin.", {}, slow)).toBeTruthy();
    expect(sent).toHaveLength(0);
  });

  it("replaces the store and the list with the merge of the remote and the local records", async () => {
    const localA = makeRecord({ id: "la", listingNo: " x1 ", title: "Yerel eski" });
    const localB = makeRecord({ id: "lb", listingNo: "Y-2", title: "Yerel kalan" });
    const remote = makeRecord({ id: "ra", listingNo: "X1", title: "Sunucudan gelen" });
    stubFetch(() => ({ json: { records: [remote] } }));
    await openSettings([localA, localB], session);

    await fetchAllAndWait(1, 2);
    expect(readFallbackRecords().map((record) => record.id)).toEqual(["ra", "lb"]);
    expect(screen.getByText("2 ilan kayitli")).toBeTruthy();
  });

  it("keeps a local edit made after the server's copy was last changed", async () => {
    const edited = makeRecord({
      id: "k1",
      listingNo: "K-1",
      title: "Yerel yeni",
      updatedAt: "2025-05-02T09:00:00.000Z",
    });
    const older = { ...edited, title: "Sunucu eski", updatedAt: "2025-05-01T09:00:00.000Z" };
    const newer = makeRecord({ id: "k2", listingNo: "K-2", title: "Sunucu yeni" });
    const replaced = { ...newer, title: "Yerel eski", createdAt: "2023-01-01T00:00:00.000Z" };
    stubFetch(() => ({ json: { records: [older, newer] } }));
    await openSettings([edited, replaced], session);

    await fetchAllAndWait(2, 2);
    expect(readFallbackRecords().map((record) => record.title)).toEqual([
      "Yerel yeni",
      "Sunucu yeni",
    ]);
    await userEvent.click(screen.getByRole("button", { name: "Kayit ve Liste" }));
    expect(screen.getByText("Yerel yeni")).toBeTruthy();
    expect(screen.queryByText("Sunucu eski")).toBeNull();
  });

  it("keeps a record that another window stored after this one loaded its list", async () => {
    const shown = makeRecord({ id: "l1", listingNo: "L-1" });
    const remote = makeRecord({ id: "r1", listingNo: "R-1" });
    stubFetch(() => ({ json: { records: [remote] } }));
    await openSettings([shown], session);
    const other = makeRecord({ id: "o1", listingNo: "O-1", title: "Diger pencereden" });
    localStorage.setItem(recordsStorageKey, JSON.stringify([other, shown]));

    await fetchAllAndWait(1, 3);
    expect(readFallbackRecords().map((record) => record.id)).toEqual(["r1", "o1", "l1"]);
    expect(screen.getByText("3 ilan kayitli")).toBeTruthy();
  });

  it("keeps the local records when the server sends an empty list", async () => {
    const local = makeRecord({ id: "l1" });
    stubFetch(() => ({ json: { records: "yok" } }));
    await openSettings([local], session);
    await userEvent.click(screen.getByRole("button", { name: "Kayitlari getir" }));
    expect(
      await screen.findByText(
        "Ortak API'den bos liste geldi. Yerel kayitlar guvenlik icin korunuyor.",
        {},
        slow,
      ),
    ).toBeTruthy();
    expect(readFallbackRecords().map((record) => record.id)).toEqual(["l1"]);
  });

  it("fails as a whole, changing nothing, for a remote record without a text listing number", async () => {
    const local = makeRecord({ id: "l1" });
    stubFetch(() => ({ json: { records: [{ id: "r1", title: "Eksik" }] } }));
    const errorLog = vi.spyOn(console, "error").mockImplementation(() => {});
    await openSettings([local], session);
    await userEvent.click(screen.getByRole("button", { name: "Kayitlari getir" }));
    await waitFor(
      () =>
        expect(errorLog).toHaveBeenCalledWith("API geri senkron basarisiz:", expect.any(TypeError)),
      slow,
    );
    expect(readFallbackRecords().map((record) => record.id)).toEqual(["l1"]);
    expect(screen.getByText("1 ilan kayitli")).toBeTruthy();
  });

  it("sends all records and reports the number the server took", async () => {
    const { sent } = stubFetch(() => ({ json: { imported: 2 } }));
    await openSettings([makeRecord({ images: [] }), makeRecord({ images: [] })], session);
    await userEvent.click(screen.getByRole("button", { name: "Kayitlari gonder" }));
    expect(
      await screen.findByText("Ortak API senkronu tamamlandi. 2 kayit gonderildi.", {}, slow),
    ).toBeTruthy();
    expect(sent.map(pathOf)).toEqual(["/sync/desktop-export"]);
    expect(notices()).toContain("Ortak API senkronu tamamlandi. 2 kayit gonderildi.");
  });

  it("offers no send while the list is empty", async () => {
    await openSettings([], session);
    expect(screen.getByRole("button", { name: "Kayitlari gonder" })).toHaveProperty(
      "disabled",
      true,
    );
  });
});
