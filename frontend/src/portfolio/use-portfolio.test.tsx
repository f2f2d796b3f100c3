import { act, fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { DocumentActions } from "../testing/records-page-harness";
import { deleteRecord, upsertRecord } from "../records/record-store";
import { makeRecord } from "../testing/record-fixtures";
import { renderRecordsPage } from "../testing/records-page-harness";

vi.mock("../records/record-store", () => ({
  loadRecords: vi.fn(),
  upsertRecord: vi.fn(),
  deleteRecord: vi.fn(),
  deleteAllRecords: vi.fn(),
}));

const removeFailed =
  "Silme islemi tamamlanamadi. Veritabani izinlerini veya baglantisini kontrol edin.";

interface ShellGlobals {
  __VITROVA_SHELL__?: boolean;
  __VITROVA_IPC__?: { invoke: ReturnType<typeof vi.fn> };
}
const shell = globalThis as ShellGlobals;

beforeEach(() => {
  vi.mocked(deleteRecord).mockReset().mockResolvedValue(undefined);
  vi.mocked(upsertRecord).mockReset().mockResolvedValue(undefined);
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
});

afterEach(() => {
  delete shell.__VITROVA_SHELL__;
  delete shell.__VITROVA_IPC__;
});

function cardOf(title: string): HTMLElement {
  return screen.getByRole("heading", { name: title }).closest("article")!;
}

function shownTitles(): string[] {
  return [...document.querySelectorAll(".listing-card h3")].map((heading) => heading.textContent!);
}

function button(name: string, within_: HTMLElement = document.body): HTMLButtonElement {
  return within(within_).getByRole("button", { name });
}

describe("record cards", () => {
  it("show every element of a full record", () => {
    const record = makeRecord({
      title: "Bahceli villa",
      listingNo: "V-1",
      status: "Satilik",
      price: "9.000.000 TL",
      city: "Mugla",
      district: "Bodrum",
      propertyAuthorizationNo: "Y-55",
      squareMeters: "240",
      bathrooms: "3",
      floor: "Bahce",
      siteName: "Gul Sitesi",
      deedStatus: "Kat mulkiyetli",
      images: ["data:image/png;base64,QQ==", "data:image/png;base64,Qg=="],
    });
    renderRecordsPage({ records: [record] });
    const card = cardOf("Bahceli villa");
    const text = (selector: string) =>
      [...card.querySelectorAll(selector)].map((element) => element.textContent);

    expect(card.querySelector(".status-chip")!.className).toBe("status-chip sale");
    expect(text(".status-chip")).toEqual(["Satilik"]);
    expect(text(".listing-no")).toEqual(["V-1"]);
    expect(text(".price")).toEqual(["9.000.000 TL"]);
    expect(text(".location")).toEqual(["Mugla / Bodrum", "Gul Sitesi / Kat mulkiyetli"]);
    expect(text(".official-meta")).toEqual(["Yetki: Y-55 \u00b7 EIDS: -"]);
    expect(text(".feature-grid span")).toEqual(["240 m2", "- oda", "3 banyo", "Bahce"]);
    expect(text(".description")).toEqual(["Aciklama eklenmedi."]);
    expect(text(".image-badge")).toEqual(["2 gorsel"]);
    expect(text(".card-actions button")).toEqual(["Duzenle", "PDF", "Onizle", "Galeri", "Sil"]);

    const image = within(card).getByAltText("Bahceli villa");
    expect(image.getAttribute("src")).toBe(record.images[0]);
    expect(image.getAttribute("loading")).toBe("lazy");
    expect(image.getAttribute("decoding")).toBe("async");
  });

  it("show the placeholder for a record without photos and leave out empty lines", () => {
    renderRecordsPage({
      records: [makeRecord({ title: "Dukkan", status: "Kiralik", description: "Cadde uzeri" })],
    });
    const card = cardOf("Dukkan");
    expect(card.querySelector(".status-chip")!.className).toBe("status-chip rent");
    expect(within(card).getByAltText("Dukkan").getAttribute("src")).toMatch(
      /^data:image\/svg\+xml;charset=UTF-8,/,
    );
    expect(card.querySelector(".image-badge")!.textContent).toBe("1 gorsel");
    expect(card.querySelector(".official-meta")).toBeNull();
    expect(card.querySelectorAll(".location")).toHaveLength(1);
    expect(card.querySelector(".description")!.textContent).toBe("Cadde uzeri");
  });

  it("take back their picture when they mount again and show the new one after an edit", () => {
    const villa = makeRecord({
      title: "Villa",
      city: "Mugla",
      images: ["data:image/png;base64,QQ=="],
    });
    const office = makeRecord({ title: "Ofis", city: "Ankara" });
    const view = renderRecordsPage({ records: [villa, office] });
    const pictureButton = () => cardOf("Villa").querySelector(".card-image-button")!;
    const before = within(cardOf("Villa")).getByAltText("Villa");

    const search = screen.getByLabelText("Kayit ara");
    fireEvent.change(search, { target: { value: "ankara" } });
    expect(shownTitles()).toEqual(["Ofis"]);
    fireEvent.change(search, { target: { value: "" } });
    expect(pictureButton().firstElementChild).toBe(before);
    expect(pictureButton().querySelectorAll("img")).toHaveLength(1);
    expect(pictureButton().lastElementChild!.className).toBe("image-badge");

    const edited = { ...villa, title: "Villa havuzlu", images: ["data:image/png;base64,Qg=="] };
    act(() => view.state().setRecordList([edited, office]));
    const pictures = cardOf("Villa havuzlu").querySelectorAll(".card-image-button img");
    expect(pictures).toHaveLength(1);
    expect(pictures[0]!.getAttribute("src")).toBe(edited.images[0]);
    expect(pictures[0]!.getAttribute("alt")).toBe("Villa havuzlu");
  });
});

describe("search and document buttons", () => {
  it("filter the cards and enable the status buttons by the whole list", async () => {
    const documents: DocumentActions = {
      openPdfDialog: vi.fn(),
      previewPdf: vi.fn(),
      exportExcel: vi.fn(),
    };
    const sale = makeRecord({ title: "Satilik daire", status: "Satilik", city: "Izmir" });
    const rent = makeRecord({ title: "Kiralik ofis", status: "Kiralik", city: "Ankara" });
    renderRecordsPage({ records: [sale, rent], documents });

    fireEvent.change(screen.getByLabelText("Kayit ara"), { target: { value: "ankara" } });
    expect(shownTitles()).toEqual(["Kiralik ofis"]);
    expect(button("Satılık PDF indir").disabled).toBe(false);
    expect(button("Satılık Excel indir").disabled).toBe(false);

    await userEvent.click(button("Satılık PDF indir"));
    expect(documents.openPdfDialog).toHaveBeenCalledWith({ kind: "status", status: "Satilik" });
    await userEvent.click(button("Kiralık Excel indir"));
    expect(documents.exportExcel).toHaveBeenCalledWith("Kiralik");
    await userEvent.click(button("PDF", cardOf("Kiralik ofis")));
    expect(documents.openPdfDialog).toHaveBeenLastCalledWith({ kind: "record", record: rent });
    await userEvent.click(button("Onizle", cardOf("Kiralik ofis")));
    expect(documents.previewPdf).toHaveBeenCalledWith(rent);

    fireEvent.change(screen.getByLabelText("Kayit ara"), { target: { value: "yok boyle" } });
    expect(shownTitles()).toEqual([]);
    expect(screen.getByText("Aramaya uygun kayit bulunamadi.")).toBeTruthy();
  });

  it("disable the buttons of a status no record has", () => {
    renderRecordsPage({ records: [makeRecord({ status: "Kiralik" })] });
    expect(button("Satılık PDF indir").disabled).toBe(true);
    expect(button("Satılık Excel indir").disabled).toBe(true);
    expect(button("Kiralık PDF indir").disabled).toBe(false);
  });
});

describe("removal", () => {
  it("keeps the record and shows the notice when the store fails", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    vi.mocked(deleteRecord).mockRejectedValue("no such table: properties");
    const record = makeRecord({ title: "Villa" });
    const page = renderRecordsPage({ records: [record] });
    await userEvent.click(button("Sil", cardOf("Villa")));
    expect(error).toHaveBeenCalledWith("Silme islemi basarisiz:", "no such table: properties");
    expect(screen.getByText(removeFailed)).toBeTruthy();
    expect(page.state().recordList).toEqual([record]);
  });

  it("empties the form when the record being edited is removed, and only then", async () => {
    const page = renderRecordsPage({
      records: [makeRecord({ title: "Villa" }), makeRecord({ title: "Ofis" })],
    });
    await userEvent.click(button("Duzenle", cardOf("Villa")));
    await userEvent.click(button("Sil", cardOf("Ofis")));
    expect(page.state().draft.title).toBe("Villa");
    await userEvent.click(button("Sil", cardOf("Villa")));
    expect(page.state().editingId).toBeNull();
    expect(page.state().draft.title).toBe("");
    expect(shownTitles()).toEqual([]);
  });

  it("removes the selected records one after another in selection order, past a failure", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const [a, b, c] = ["A", "B", "C"].map((title) => makeRecord({ id: title, title }));
    let running = 0;
    let mostAtOnce = 0;
    vi.mocked(deleteRecord).mockImplementation(async (id) => {
      running += 1;
      mostAtOnce = Math.max(mostAtOnce, running);
      await new Promise((resolve) => setTimeout(resolve, 5));
      running -= 1;
      if (id === "A") throw "database is locked";
    });
    const page = renderRecordsPage({ records: [a!, b!, c!] });

    expect(button("Secileni sil").disabled).toBe(true);
    await userEvent.click(button("Secim yap"));
    for (const title of ["C", "A", "B"]) await userEvent.click(button("Sec", cardOf(title)));
    expect(button("Secildi", cardOf("A")).className).toBe("card-select-toggle active");
    expect(cardOf("A").className).toBe("listing-card selection-active");
    expect(page.state().selectedIds).toEqual(["C", "A", "B"]);

    await userEvent.click(button("Secileni sil"));
    await vi.waitFor(() => expect(deleteRecord).toHaveBeenCalledTimes(3));
    await vi.waitFor(() => expect(shownTitles()).toEqual(["A"]));
    expect(vi.mocked(deleteRecord).mock.calls.map(([id]) => id)).toEqual(["C", "A", "B"]);
    expect(mostAtOnce).toBe(1);
  });

  it.each<[string, string[], string[], string[], string | null]>([
    ["no removal fails", [], [], [], null],
    ["the one in the middle of three fails", ["A"], ["A"], ["A"], removeFailed],
    ["the first and the last fail", ["C", "B"], ["B", "C"], ["C", "B"], removeFailed],
  ])(
    "deleting the selected records when %s: what was not removed stays, selected",
    async (_case, failing, shown, selected, notice) => {
      vi.spyOn(console, "error").mockImplementation(() => {});
      vi.mocked(deleteRecord).mockImplementation(async (id) => {
        if (failing.includes(id)) throw "database is locked";
      });
      const records = ["A", "B", "C"].map((title) => makeRecord({ id: title, title }));
      const page = renderRecordsPage({ records });
      await userEvent.click(button("Secim yap"));
      for (const title of ["C", "A", "B"]) await userEvent.click(button("Sec", cardOf(title)));

      await userEvent.click(button("Secileni sil"));

      await vi.waitFor(() => expect(deleteRecord).toHaveBeenCalledTimes(3));
      await vi.waitFor(() => expect(page.state().selectedIds).toEqual(selected));
      expect(shownTitles()).toEqual(shown);
      expect(page.state().notice).toBe(notice);
      // Selection mode stays on while records wait in the selection for another try.
      expect(page.state().selectionMode).toBe(selected.length > 0);
      for (const title of selected) expect(button("Secildi", cardOf(title))).toBeTruthy();
    },
  );

  it("switches selection off and disables it when the last record goes", async () => {
    const page = renderRecordsPage({ records: [makeRecord({ title: "Tek" })] });
    await userEvent.click(button("Secim yap"));
    await userEvent.click(button("Sec"));
    await userEvent.click(button("Secimi kapat"));
    expect(page.state().selectedIds).toEqual([]);
    expect(screen.queryByRole("button", { name: "Sec" })).toBeNull();

    await userEvent.click(button("Secim yap"));
    await userEvent.click(button("Sil"));
    expect(button("Secimi kapat").disabled).toBe(true);
  });
});

describe("gallery", () => {
  const photos = ["one", "two", "three"].map((name) => `data:image/png;base64,${btoa(name)}`);

  function current(): string | null {
    return screen.queryByAltText(/ galeri gorseli$/)?.getAttribute("src") ?? null;
  }

  it("steps around both ends and jumps by thumbnail", async () => {
    renderRecordsPage({
      records: [makeRecord({ title: "Villa", listingNo: "V-9", images: photos })],
    });
    await userEvent.click(button("Galeri"));
    const dialog = screen.getByRole("dialog");
    expect(dialog.className).toBe("gallery-modal");
    expect(within(dialog).getByAltText("Villa galeri gorseli")).toBeTruthy();
    expect(dialog.querySelector(".gallery-strip .panel-kicker")!.textContent).toBe("V-9");
    expect(current()).toBe(photos[0]);

    await userEvent.click(button("Geri"));
    expect(current()).toBe(photos[2]);
    await userEvent.click(button("Ileri"));
    expect(current()).toBe(photos[0]);

    const thumbs = [...dialog.querySelectorAll(".thumb")];
    await userEvent.click(within(dialog).getByAltText("Kucuk gorsel 2"));
    expect(current()).toBe(photos[1]);
    expect(thumbs.map((thumb) => thumb.className)).toEqual(["thumb", "thumb active", "thumb"]);
    expect(within(dialog).getByAltText("Kucuk gorsel 2").getAttribute("loading")).toBe("lazy");

    await userEvent.click(button("Kapat"));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("counts each quick step on the index current when it is applied", async () => {
    const page = renderRecordsPage({ records: [makeRecord({ images: photos })] });
    await userEvent.click(button("Galeri"));
    act(() => {
      page.portfolio().stepGallery("next");
      page.portfolio().stepGallery("next");
    });
    expect(page.state().galleryIndex).toBe(2);
    act(() => {
      page.portfolio().stepGallery("next");
      page.portfolio().stepGallery("next");
    });
    expect(page.state().galleryIndex).toBe(1);
  });

  it("shows the placeholder as the only photo of a record without photos", async () => {
    renderRecordsPage({ records: [makeRecord({ title: "Arsa" })] });
    await userEvent.click(button("Galeri"));
    const placeholder = current();
    expect(placeholder).toMatch(/^data:image\/svg\+xml/);
    await userEvent.click(button("Ileri"));
    await userEvent.click(button("Geri"));
    expect(current()).toBe(placeholder);
    expect(document.querySelectorAll(".thumb")).toHaveLength(1);
  });

  it("asks for full screen only inside the desktop shell and closes with its record", async () => {
    const invoke = vi.fn().mockResolvedValue(null);
    shell.__VITROVA_IPC__ = { invoke };
    const page = renderRecordsPage({ records: [makeRecord({ id: "r1", title: "Villa" })] });

    await userEvent.click(button("Galeri"));
    await userEvent.click(button("Kapat"));
    expect(invoke).not.toHaveBeenCalled();

    shell.__VITROVA_SHELL__ = true;
    await userEvent.click(screen.getByRole("button", { name: /gorsel$/ }));
    expect(invoke).toHaveBeenLastCalledWith(
      "plugin:window|set_fullscreen",
      { label: "main", value: true },
      {},
    );
    // The gallery covers the list, but its record can still go (for instance from a shared pull).
    await act(async () => page.portfolio().removeRecord("r1"));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(page.state().galleryRecordId).toBeNull();
    expect(invoke).toHaveBeenLastCalledWith(
      "plugin:window|set_fullscreen",
      { label: "main", value: false },
      {},
    );
  });

  it("only logs a refused full-screen switch and stays open", async () => {
    const error = vi.spyOn(console, "error").mockImplementation(() => {});
    shell.__VITROVA_SHELL__ = true;
    shell.__VITROVA_IPC__ = { invoke: vi.fn().mockRejectedValue("window not found") };
    renderRecordsPage({ records: [makeRecord({ title: "Villa" })] });

    await userEvent.click(button("Galeri"));
    expect(error).toHaveBeenCalledWith("Tam ekran acilamadi:", "window not found");
    expect(screen.getByRole("dialog")).toBeTruthy();
    await userEvent.click(button("Kapat"));
    expect(error).toHaveBeenCalledWith("Tam ekran kapatilamadi:", "window not found");
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.querySelector(".notice-card")).toBeNull();
  });
});
