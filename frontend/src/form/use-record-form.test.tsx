import { act, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";

import type { PropertyRecord } from "../records/property-record";
import { upsertRecord } from "../records/record-store";
import { makeRecord } from "../testing/record-fixtures";
import { renderRecordsPage } from "../testing/records-page-harness";

vi.mock("../records/record-store", () => ({
  loadRecords: vi.fn(),
  upsertRecord: vi.fn(),
  deleteRecord: vi.fn(),
  deleteAllRecords: vi.fn(),
}));

const saveFailed =
  "Kayit islemi tamamlanamadi. Veritabani izinlerini veya baglantisini kontrol edin.";

beforeEach(() => {
  vi.mocked(upsertRecord).mockReset().mockResolvedValue(undefined);
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
});

function field(label: string): HTMLInputElement {
  return screen.getByLabelText(label, { selector: "input, textarea, select" });
}

function setFields(values: Record<string, string>) {
  for (const [label, value] of Object.entries(values)) {
    fireEvent.change(field(label), { target: { value } });
  }
}

const required = {
  "Ilan no": "AB-7",
  Baslik: "Deniz manzarali daire",
  Fiyat: "4.500.000 TL",
  Sehir: "Izmir",
  Ilce: "Urla",
};

// Each photo a PNG signature followed by its own name, so that it is a picture and its data URL tells
// it apart.
const pngSignature = "\x89PNG\r\n\x1a\n";

/** A PNG holding `name`, as a file named `fileName` of the declared `type`. */
function png(name: string, fileName = name, type = "image/png"): File {
  const bytes = Uint8Array.from(pngSignature + name, (character) => character.charCodeAt(0));
  return new File([bytes], fileName, { type });
}

function dataUrlOf(name: string): string {
  return `data:image/png;base64,${btoa(pngSignature + name)}`;
}

function photoCards(): HTMLElement[] {
  return screen.queryAllByAltText(/^Onizleme \d+$/).map((image) => image.parentElement!);
}

function photoOrder(): string[] {
  return screen.queryAllByAltText(/^Onizleme \d+$/).map((image) => image.getAttribute("src")!);
}

async function addPhotos(...names: string[]) {
  const input = document.querySelector<HTMLInputElement>('.upload-box input[type="file"]')!;
  await userEvent.upload(
    input,
    names.map((name) => png(name)),
  );
  await screen.findAllByAltText(`Onizleme ${names.length}`);
}

/** A drag as the browser hands it to the page: data by type, and the effect the source allows. */
function dataTransfer(initial: Record<string, string> = {}, files: File[] = []) {
  const data = new Map(Object.entries(initial));
  return {
    effectAllowed: "uninitialized",
    files,
    types: [...data.keys()],
    setData: (type: string, value: string) => data.set(type, value),
    getData: (type: string) => data.get(type) ?? "",
  };
}

describe("saving a new record", () => {
  it("stores it and puts it first without sorting, then empties the form", async () => {
    const newer = makeRecord({ createdAt: "2999-01-01T00:00:00.000Z" });
    const page = renderRecordsPage({ records: [newer] });
    setFields({ ...required, m2: "120,5", "E-posta": "sahip@example.com" });
    fireEvent.change(field("Durum"), { target: { value: "Kiralik" } });
    await userEvent.click(screen.getByRole("button", { name: "Kaydi ekle" }));

    expect(upsertRecord).toHaveBeenCalledTimes(1);
    const stored = vi.mocked(upsertRecord).mock.calls[0]![0];
    expect(stored).toMatchObject({
      listingNo: "AB-7",
      title: "Deniz manzarali daire",
      status: "Kiralik",
      squareMeters: "120,5",
      ownerEmail: "sahip@example.com",
    });
    expect(stored.id).toMatch(/^[0-9a-f-]{36}$/);
    expect(stored.createdAt).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(stored).not.toHaveProperty("updatedAt");

    expect(page.state().recordList).toEqual([stored, newer]);
    expect(field("Ilan no").value).toBe("");
    expect(page.state().saving).toBe(false);
    expect(document.querySelector(".notice-card")).toBeNull();
  });

  it("shows every message of the check in order and stores nothing", async () => {
    renderRecordsPage();
    setFields({ ...required, "Ilan no": "   ", Fiyat: "0,00", m2: "0" });
    await userEvent.click(screen.getByRole("button", { name: "Kaydi ekle" }));
    const messages = document.querySelectorAll(".danger-notice p");
    expect([...messages].map((message) => message.textContent)).toEqual([
      "Ilan no zorunlu.",
      "Fiyat sayisal bir deger icermeli.",
      "m2 pozitif sayi olmali.",
    ]);
    expect(upsertRecord).not.toHaveBeenCalled();

    // Any field change clears the messages.
    setFields({ Oda: "3" });
    expect(document.querySelector(".danger-notice")).toBeNull();
  });

  it.each([
    ["ab-12 ", "AB-12", true],
    ["Aİ-1", "ai-1", true],
    ["AI-1", "ai-1", false],
  ])("refuses %j when %j exists: %s", async (typed, existing, refused) => {
    const page = renderRecordsPage({ records: [makeRecord({ listingNo: existing })] });
    setFields({ ...required, "Ilan no": typed });
    await userEvent.click(screen.getByRole("button", { name: "Kaydi ekle" }));
    if (refused) {
      expect(screen.getByText("Bu ilan no ile kayit zaten var.")).toBeTruthy();
      expect(upsertRecord).not.toHaveBeenCalled();
      expect(field("Ilan no").value).toBe(typed);
      expect(page.state().recordList).toHaveLength(1);
    } else {
      expect(upsertRecord).toHaveBeenCalledTimes(1);
      expect(page.state().recordList).toHaveLength(2);
    }
  });

  it("keeps the draft and the list when the store fails, and logs the failure", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.mocked(upsertRecord).mockRejectedValue("database is locked");
    const existing = makeRecord();
    const page = renderRecordsPage({ records: [existing] });
    setFields(required);
    await userEvent.click(screen.getByRole("button", { name: "Kaydi ekle" }));

    expect(screen.getByText(saveFailed)).toBeTruthy();
    expect(error).toHaveBeenCalledWith("Kayit islemi basarisiz:", "database is locked");
    expect(page.state().recordList).toEqual([existing]);
    expect(page.state().draft).toMatchObject({ listingNo: "AB-7", title: "Deniz manzarali daire" });
    expect(page.state().saving).toBe(false);
    expect(screen.getByRole("button", { name: "Kaydi ekle" })).toHaveProperty("disabled", false);
  });
});

describe("editing a record", () => {
  const stored = makeRecord({
    id: "r1",
    listingNo: "AB-12",
    title: "Eski baslik",
    createdAt: "2020-01-01T00:00:00.000Z",
    customerName: "Ayse",
    customerEmail: "ayse@example.com",
    images: ["data:image/png;base64,QQ=="],
  });
  const newer = makeRecord({ id: "r2", createdAt: "2024-01-01T00:00:00.000Z" });

  async function editFirst(records: PropertyRecord[]) {
    const page = renderRecordsPage({ records });
    const card = screen.getByText(stored.title).closest("article")!;
    await userEvent.click(within(card).getByRole("button", { name: "Duzenle" }));
    return page;
  }

  it("loads the record into the form without its customer fields", async () => {
    const page = await editFirst([newer, stored]);
    expect(page.state().editingId).toBe("r1");
    expect(screen.getByText("Kayit Duzenleme")).toBeTruthy();
    expect(screen.getByRole("heading", { name: "Portfoyu guncelle" })).toBeTruthy();
    expect(page.state().draft).toMatchObject({
      title: "Eski baslik",
      customerName: "",
      customerEmail: "",
      images: stored.images,
    });
    expect(page.state().draft.images).not.toBe(stored.images);
    expect(window.scrollTo).toHaveBeenCalledWith({ top: 0, behavior: "smooth" });
  });

  it("saves under the same number, keeps identity and customer, stamps the change, moves it up", async () => {
    const page = await editFirst([newer, stored]);
    setFields({ Baslik: "Yeni baslik" });
    await userEvent.click(screen.getByRole("button", { name: "Degisiklikleri kaydet" }));

    const saved = vi.mocked(upsertRecord).mock.calls[0]![0];
    expect(saved).toMatchObject({
      id: "r1",
      title: "Yeni baslik",
      createdAt: "2020-01-01T00:00:00.000Z",
      customerName: "Ayse",
      customerEmail: "ayse@example.com",
    });
    expect(saved.updatedAt! > "2024").toBe(true);
    expect(page.state().recordList.map((record) => record.id)).toEqual(["r1", "r2"]);
    expect(page.state().editingId).toBeNull();
    expect(page.state().draft.title).toBe("");
  });

  it("keeps the edit mode, the draft and the list when the store fails", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.mocked(upsertRecord).mockRejectedValue(new Error("disk full"));
    const page = await editFirst([newer, stored]);
    setFields({ Baslik: "Yeni baslik" });
    await userEvent.click(screen.getByRole("button", { name: "Degisiklikleri kaydet" }));

    expect(screen.getByText(saveFailed)).toBeTruthy();
    expect(page.state().editingId).toBe("r1");
    expect(page.state().draft.title).toBe("Yeni baslik");
    expect(page.state().recordList).toEqual([newer, stored]);
  });

  it("refuses another record's number and leaves the form on Iptal", async () => {
    const page = await editFirst([newer, stored]);
    setFields({ "Ilan no": ` ${newer.listingNo.toLowerCase()}` });
    await userEvent.click(screen.getByRole("button", { name: "Degisiklikleri kaydet" }));
    expect(screen.getByText("Bu ilan no ile kayit zaten var.")).toBeTruthy();
    expect(upsertRecord).not.toHaveBeenCalled();

    await userEvent.click(screen.getByRole("button", { name: "Iptal" }));
    expect(page.state().editingId).toBeNull();
    expect(page.state().draft.listingNo).toBe("");
  });
});

describe("photos", () => {
  it("appends chosen photos in order and reorders them by buttons and by dragging", async () => {
    renderRecordsPage();
    expect(screen.getByText("Henuz fotograf eklenmedi.")).toBeTruthy();
    await addPhotos("a.png", "b.png", "c.png");
    expect(photoOrder()).toEqual(["a.png", "b.png", "c.png"].map(dataUrlOf));

    const [first, , last] = photoCards();
    // The arrows are named for what they do and still show as arrows.
    const toLeft = within(first!).getByRole("button", { name: "Gorseli sola tasi" });
    const toRight = within(last!).getByRole("button", { name: "Gorseli saga tasi" });
    expect([toLeft.textContent, toRight.textContent]).toEqual(["\u2039", "\u203A"]);
    expect(toLeft).toHaveProperty("disabled", true);
    expect(within(first!).getByRole("button", { name: "Kapak" })).toHaveProperty("disabled", true);
    expect(toRight).toHaveProperty("disabled", true);

    await userEvent.click(within(last!).getByRole("button", { name: "Kapak" }));
    expect(photoOrder()).toEqual(["c.png", "a.png", "b.png"].map(dataUrlOf));

    // Drag the first photo onto the second place.
    const drag = dataTransfer();
    fireEvent.dragStart(photoCards()[0]!, { dataTransfer: drag });
    expect(drag.effectAllowed).toBe("move");
    expect(photoCards()[0]!.className).toBe("preview-card dragging");
    expect(fireEvent.dragOver(photoCards()[1]!, { dataTransfer: drag })).toBe(false);
    expect(fireEvent.drop(photoCards()[1]!, { dataTransfer: drag })).toBe(false);
    fireEvent.dragEnd(photoCards()[0]!, { dataTransfer: drag });
    expect(photoOrder()).toEqual(["a.png", "c.png", "b.png"].map(dataUrlOf));
    expect(photoCards().map((card) => card.className)).not.toContain("preview-card dragging");

    await userEvent.click(within(photoCards()[1]!).getByRole("button", { name: "Kaldir" }));
    expect(photoOrder()).toEqual(["a.png", "b.png"].map(dataUrlOf));
  });

  it("moves nothing and keeps the browser from opening a file dropped from outside", async () => {
    renderRecordsPage();
    await addPhotos("a.png", "b.png");
    const outside = dataTransfer({}, [png("elsewhere.png")]);
    expect(fireEvent.dragOver(photoCards()[0]!, { dataTransfer: outside })).toBe(false);
    expect(fireEvent.drop(photoCards()[0]!, { dataTransfer: outside })).toBe(false);
    expect(photoOrder()).toEqual(["a.png", "b.png"].map(dataUrlOf));
  });

  it("refuses chosen files that are no pictures, naming them, and adds the others as their bytes say", async () => {
    const page = renderRecordsPage();
    const input = document.querySelector<HTMLInputElement>('.upload-box input[type="file"]')!;
    const note = (name: string) =>
      new File(["alici ile gorusme notu"], name, { type: "image/jpeg" });
    const pngNamedJpeg = png("kapak", "kapak.jpg", "image/jpeg");
    await userEvent.upload(input, [note("not.jpg"), pngNamedJpeg, png("b.png"), note("liste.jpg")]);
    expect(await screen.findByText("not.jpg, liste.jpg gorsel dosyasi degil.")).toBeTruthy();
    expect(page.state().draft.images).toEqual([dataUrlOf("kapak"), dataUrlOf("b.png")]);
    expect(photoCards()).toHaveLength(2);
    expect(input.value).toBe("");
  });

  it("adds none of the photos and names the unreadable file in the notice line", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    vi.spyOn(FileReader.prototype, "readAsDataURL").mockImplementation(function (this: FileReader) {
      setTimeout(() => this.onerror?.(new ProgressEvent("error") as ProgressEvent<FileReader>));
    });
    const page = renderRecordsPage();
    const input = document.querySelector<HTMLInputElement>('.upload-box input[type="file"]')!;
    await userEvent.upload(input, [png("bozuk.png")]);
    expect(await screen.findByText("bozuk.png okunamadi.")).toBeTruthy();
    expect(page.state().draft.images).toEqual([]);
    expect(input.files).toHaveLength(1);
  });

  it("lands photos read during a reset in the new empty draft", async () => {
    const page = renderRecordsPage({ records: [makeRecord({ title: "Villa" })] });
    await userEvent.click(screen.getByRole("button", { name: "Duzenle" }));
    let finish: () => void = () => {};
    const original = FileReader.prototype.readAsDataURL;
    vi.spyOn(FileReader.prototype, "readAsDataURL").mockImplementation(function (
      this: FileReader,
      file: Blob,
    ) {
      finish = () => original.call(this, file);
    });
    const input = document.querySelector<HTMLInputElement>('.upload-box input[type="file"]')!;
    await userEvent.upload(input, [png("late.png")]);
    await userEvent.click(screen.getByRole("button", { name: "Iptal" }));
    await act(async () => finish());
    await screen.findByAltText("Onizleme 1");
    expect(page.state().editingId).toBeNull();
    expect(page.state().draft.images).toEqual([dataUrlOf("late.png")]);
    expect(input.value).toBe("");
  });
});
