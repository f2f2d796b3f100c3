import { act, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { useCallback, useState } from "react";
import { beforeAll, beforeEach, describe, expect, it, vi } from "vitest";

import { invoke } from "../ipc/invoke";
import type * as invokeModule from "../ipc/invoke";
import { emptyDraft } from "../records/property-draft";
import type { PropertyRecord } from "../records/property-record";
import { upsertRecord } from "../records/record-store";
import { useRecordOwner } from "../records/use-record-owner";
import { makeRecord } from "../testing/record-fixtures";
import { ImportPanel } from "./import-panel";
import { useImporter } from "./use-importer";

vi.mock("../ipc/invoke", async (importOriginal) => ({
  ...(await importOriginal<typeof invokeModule>()),
  invoke: vi.fn(),
}));
vi.mock("../records/record-store", () => ({ upsertRecord: vi.fn() }));

const refused = "Adres izin listesinde degil: site.example";

/** The listing site as the fetch command sees it: pages by address, every other address refused. */
let site: Record<string, string> = {};
let fetched: string[] = [];

// The readers are fetched when a source is first read; fetched here, so that no test's wait for the
// panel to settle includes the test runner's first transform of them.
beforeAll(async () => {
  await import("./parse-listing-source");
});

beforeEach(() => {
  site = {};
  fetched = [];
  vi.mocked(invoke).mockReset();
  vi.mocked(invoke).mockImplementation((command, args) => {
    const url = String((args as { url: string }).url);
    if (command !== "fetch_listing_html") return Promise.reject(refused);
    fetched.push(url);
    return url in site ? Promise.resolve(site[url]) : Promise.reject(refused);
  });
  vi.mocked(upsertRecord).mockReset().mockResolvedValue(undefined);
  vi.spyOn(console, "error").mockImplementation(() => {});
});

function listingJson(listingNo: string, title: string, extra: Record<string, string> = {}) {
  return JSON.stringify({
    ilan_no: listingNo,
    baslik: title,
    fiyat: "4.500.000 TL",
    sehir: "Izmir",
    ilce: "Urla",
    oda: "3+1",
    ...extra,
  });
}

const twelveWords = "bir iki uc dort bes alti yedi sekiz dokuz on onbir oniki";

function detailUrl(n: number) {
  return `https://site.example/tr-TR/satilik-daire-${n}/${1000 + n}`;
}

function sitemap(...urls: string[]) {
  const entries = urls.map((url) => `<url><loc>${url}</loc></url>`).join("");
  return `<?xml version="1.0"?><urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9">${entries}</urlset>`;
}

/** The import panel on its hook, with the records, the draft and the tab it changes held beside it. */
function renderPanel(records: PropertyRecord[] = []) {
  let latest: ReturnType<typeof usePanelState> | null = null;
  function usePanelState() {
    const [recordList, setRecordList] = useState(records);
    const [loading, setLoading] = useState(false);
    const [notice, setNotice] = useState<string | null>(null);
    const [draft, setDraft] = useState(emptyDraft);
    const [editingId, setEditingId] = useState<string | null>(null);
    const [activeTab, setActiveTab] = useState<"records" | "settings">("records");
    const showRecords = useCallback(() => setActiveTab("records"), []);
    const owner = useRecordOwner(setRecordList).records;
    const importer = useImporter({ recordList, records: owner, setDraft, setNotice, showRecords });
    const held = { recordList, setRecordList, loading, setLoading, notice, setNotice };
    const form = { draft, setDraft, editingId, setEditingId, activeTab, setActiveTab };
    return { ...importer, ...held, ...form, importer };
  }
  function Harness() {
    const state = usePanelState();
    latest = state;
    return <ImportPanel loading={state.loading} importer={state.importer} />;
  }
  render(<Harness />);
  return { state: () => latest! };
}

function button(name: string): HTMLButtonElement {
  return screen.getByRole<HTMLButtonElement>("button", { name });
}

function enterAddress(text: string) {
  fireEvent.change(screen.getByLabelText("Ilan / XML / JSON / Sitemap.ashx URL"), {
    target: { value: text },
  });
}

function notice() {
  return document.querySelector(".notice-card")?.textContent ?? null;
}

async function noticeBecomes(text: string) {
  await waitFor(() => expect(notice()).toBe(text));
}

async function importSingle(address: string) {
  enterAddress(address);
  fireEvent.click(button("Siteden forma aktar"));
  await waitFor(() => expect(button("Siteden forma aktar").disabled).toBe(false));
}

async function searchLinks(address: string) {
  enterAddress(address);
  fireEvent.click(button("Detayli arama"));
  await waitFor(() => expect(button("Detayli arama").disabled).toBe(false));
}

function candidateRows() {
  return Array.from(document.querySelectorAll<HTMLLabelElement>(".bulk-import-row"));
}

function ticked() {
  return candidateRows().map((row) => row.querySelector("input")!.checked);
}

describe("single import", () => {
  it("lays the listing over the draft, keeps the edit and the photos, and opens the records tab", async () => {
    const address = detailUrl(1);
    // Without a price it is valid through its area and a description of twelve words.
    site[address] = listingJson("AB-7", "Kiralik deniz manzarali daire", {
      fiyat: "",
      m2: "120",
      aciklama: twelveWords,
    });
    const panel = renderPanel();
    const photos = ["data:image/png;base64,eski"];
    act(() => {
      const state = panel.state();
      state.setActiveTab("settings");
      state.setEditingId("record-9");
      state.setNotice("Bu ilan no ile kayit zaten var.");
      state.setDraft((draft) => ({ ...draft, price: "1 TL", parking: "Var", images: photos }));
    });

    await importSingle(`  ${address}  `);

    const state = panel.state();
    expect(fetched).toEqual([address]);
    expect(state.draft).toMatchObject({
      listingNo: "AB-7",
      title: "Kiralik deniz manzarali daire",
      status: "Kiralik",
      price: "",
      city: "Izmir",
      district: "Urla",
      rooms: "3+1",
      parking: "Var",
      images: photos,
    });
    expect(state.editingId).toBe("record-9");
    expect(state.activeTab).toBe("records");
    expect(state.notice).toBeNull();
    expect(notice()).toBe(
      "Ilan form alanlarina aktarildi. Kontrol edip Kaydi ekle butonuna basabilirsiniz.",
    );
  });

  it("reads a site's sitemaps in turn, never its root page, and offers the links as candidates", async () => {
    site["https://site.example/sitemap.xml"] = sitemap(detailUrl(1), detailUrl(2));
    const panel = renderPanel();
    act(() => panel.state().setImportPreviews([{ id: "x", url: "u", data: {} as never }]));

    await importSingle("https://site.example/tr-TR/");

    expect(fetched).toEqual([
      "https://site.example/sitemap.ashx",
      "https://site.example/sitemap.xml",
    ]);
    expect(notice()).toBe("2 ilan linki bulundu. Detayli arama ile kademeli secim yapabilirsin.");
    expect(candidateRows().map((row) => row.textContent)).toEqual([
      "satilik daire 1",
      "satilik daire 2",
    ]);
    expect(panel.state().importPreviews).toEqual([]);
    expect(panel.state().activeTab).toBe("records");
    expect(screen.queryByText("Onizleme listesi")).toBeNull();
  });

  it("parses a page naming one link, but offers one link found in a feed", async () => {
    const page = detailUrl(1);
    site[page] = `<html><body><h1>x</h1><a href="${detailUrl(2)}">benzer</a></body></html>`;
    site["https://site.example/feed.xml"] = sitemap(detailUrl(2));
    renderPanel();

    await importSingle(page);
    expect(notice()).toBe("Gecerli ilan verisi bulunamadi.");
    expect(candidateRows()).toHaveLength(0);

    await importSingle("https://site.example/feed.xml");
    expect(notice()).toBe("1 ilan linki bulundu. Detayli arama ile kademeli secim yapabilirsin.");
    expect(candidateRows()).toHaveLength(1);
  });

  it.each([
    ["every source refused", {}, "Kaynak okunamadi. Site veya sitemap adresini kontrol edin."],
    [
      "only empty texts",
      { "https://site.example/sitemap.ashx": "", "https://site.example/sitemap.xml": "" },
      "Kaynak okunamadi. Site veya sitemap adresini kontrol edin.",
    ],
    [
      "a broken JSON feed passed over",
      { "https://site.example/sitemap.ashx": "{broken" },
      "Kaynak okunamadi. Site veya sitemap adresini kontrol edin.",
    ],
  ])("with %s it shows the importer's message", async (_, pages, text) => {
    site = pages;
    const panel = renderPanel();
    const before = panel.state().draft;
    await importSingle("https://site.example");
    expect(notice()).toBe(text);
    expect(panel.state().draft).toBe(before);
    expect(panel.state().activeTab).toBe("records");
    expect(console.error).toHaveBeenCalledWith("Ilan aktarilamadi:", expect.anything());
  });

  it("shows its own text, never the command's, when a followed sitemap address cannot be fetched", async () => {
    site["https://site.example/liste"] = sitemap(detailUrl(5));
    renderPanel();
    await importSingle("https://site.example/liste");
    expect(fetched).toEqual(["https://site.example/liste", detailUrl(5)]);
    expect(notice()).toBe("Ilan aktarilamadi. Linki kontrol edin.");
    expect(document.body.textContent).not.toContain(refused);
    expect(console.error).toHaveBeenCalledWith("Ilan aktarilamadi:", refused);
  });

  it("outside the desktop shell fails with the importer's message, not the call layer's", async () => {
    const actual = await vi.importActual<typeof invokeModule>("../ipc/invoke");
    vi.mocked(invoke).mockImplementation(actual.invoke);
    renderPanel();
    await importSingle(detailUrl(1));
    expect(notice()).toBe("Kaynak okunamadi. Site veya sitemap adresini kontrol edin.");
  });

  it("asks for an address before fetching anything, and typing clears the notice", () => {
    renderPanel();
    fireEvent.click(button("Siteden forma aktar"));
    expect(notice()).toBe("Lutfen aktarilacak ilan linkini girin.");
    fireEvent.click(button("Detayli arama"));
    expect(notice()).toBe("Lutfen XML/JSON/sitemap.ashx veya ilan liste adresini girin.");
    expect(fetched).toEqual([]);
    enterAddress("h");
    expect(notice()).toBeNull();
  });

  it("reads 'Ilan okunuyor...' and disables both buttons while running", async () => {
    let answer: (text: string) => void = () => {};
    vi.mocked(invoke).mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    renderPanel();
    enterAddress(detailUrl(1));
    fireEvent.click(button("Siteden forma aktar"));
    expect(
      (await screen.findByRole<HTMLButtonElement>("button", { name: "Ilan okunuyor..." })).disabled,
    ).toBe(true);
    expect(button("Detayli arama").disabled).toBe(true);
    expect(notice()).toBe("Ilan okunuyor...");
    await act(async () => answer(listingJson("AB-7", "Deniz manzarali daire")));
    await noticeBecomes(
      "Ilan form alanlarina aktarildi. Kontrol edip Kaydi ekle butonuna basabilirsiniz.",
    );
  });
});

describe("while the records are still loading at start", () => {
  it("disables every import action, and enables them when the load ends", async () => {
    site[detailUrl(1)] = listingJson("AB-7", "Deniz manzarali daire");
    const panel = renderPanel();
    await offer(detailUrl(1));
    await buildPreviews();
    const actions = [
      "Siteden forma aktar",
      "Detayli arama",
      "Onizleme listesi hazirla",
      "Onizlemedeki ilanlari kaydet",
    ];

    act(() => panel.state().setLoading(true));
    expect(actions.map((name) => button(name).disabled)).toEqual([true, true, true, true]);
    fireEvent.click(button("Onizlemedeki ilanlari kaydet"));
    expect(upsertRecord).not.toHaveBeenCalled();

    act(() => panel.state().setLoading(false));
    expect(actions.map((name) => button(name).disabled)).toEqual([false, false, false, false]);
  });
});

describe("link search and candidates", () => {
  it("fills the candidate list with the first 20 ticked; tick all, clear all and row clicks", async () => {
    const links = Array.from({ length: 25 }, (_, k) => detailUrl(k + 1));
    site["https://site.example/sitemap.ashx"] = sitemap(...links);
    renderPanel();

    await searchLinks("https://site.example/");

    expect(notice()).toBe(
      "25 ilan linki bulundu. Ilk 20 kayit secili gelir, kalanlari kademeli secebilirsin.",
    );
    expect(ticked()).toEqual(links.map((_, k) => k < 20));
    fireEvent.click(button("Tumunu sec"));
    expect(ticked().every(Boolean)).toBe(true);
    fireEvent.click(button("Tumunu temizle"));
    expect(ticked().some(Boolean)).toBe(false);
    fireEvent.click(within(candidateRows()[3]!).getByText("satilik daire 4"));
    expect(ticked().filter(Boolean)).toHaveLength(1);
    expect(ticked()[3]).toBe(true);

    fireEvent.click(within(candidateRows()[3]!).getByText("satilik daire 4"));
    fireEvent.click(button("Onizleme listesi hazirla"));
    expect(notice()).toBe("Lutfen onizlemeye alinacak ilanlari secin.");
    expect(fetched).toEqual(["https://site.example/sitemap.ashx"]);
  });

  it("empties both lists when no source names a link", async () => {
    site["https://site.example/sitemap.ashx"] = sitemap(detailUrl(1), detailUrl(2));
    site["https://site.example/bos"] = "<html><body>Bos sayfa</body></html>";
    renderPanel();
    await searchLinks("https://site.example/");
    expect(candidateRows()).toHaveLength(2);

    await searchLinks("https://site.example/bos");
    expect(notice()).toBe("Bu adreste ilan linki bulunamadi.");
    expect(candidateRows()).toHaveLength(0);
    expect(screen.queryByText("Bulunan ilanlar")).toBeNull();
  });
});

/** Offers the candidates by a link search of a sitemap naming them. */
async function offer(...urls: string[]) {
  site["https://site.example/sitemap.ashx"] = sitemap(...urls);
  await searchLinks("https://site.example/");
}

async function buildPreviews() {
  fireEvent.click(button("Onizleme listesi hazirla"));
  await waitFor(() => expect(button("Onizleme listesi hazirla").disabled).toBe(false));
}

function previewCards() {
  return Array.from(document.querySelectorAll(".bulk-preview-card")).map((card) =>
    Array.from(card.children).map((child) => child.textContent),
  );
}

describe("preview building", () => {
  it("counts failures and duplicates and keeps one preview per listing number", async () => {
    site[detailUrl(1)] = listingJson("  NEW-1 ", "Deniz manzarali daire", { sehir: "", ilce: "" });
    // detailUrl(2) cannot be fetched; detailUrl(3) is already recorded; detailUrl(4) repeats NEW-1.
    site[detailUrl(3)] = listingJson("old-5", "Bahceli mustakil ev");
    site[detailUrl(4)] = listingJson("new-1", "Ayni ilan tekrar");
    site[detailUrl(5)] = "<html><body>Anasayfa</body></html>";
    const panel = renderPanel([makeRecord({ listingNo: "OLD-5" })]);
    await offer(detailUrl(1), detailUrl(2), detailUrl(3), detailUrl(4), detailUrl(5));

    await buildPreviews();

    expect(notice()).toBe(
      "1 ilan onizlemeye hazir. 2 ilan numarasi olmayan veya gecersiz ilan atlandi. 2 zaten kayitli ilan atlandi.",
    );
    expect(screen.getByText("1 ilan").textContent).toBe("1 ilan");
    expect(previewCards()).toEqual([
      ["Deniz manzarali daire", "4.500.000 TL", "Lokasyon yok", "NEW-1"],
    ]);
    expect(panel.state().importPreviews[0]).toMatchObject({
      id: `0-${detailUrl(1)}`,
      url: detailUrl(1),
    });
    expect(candidateRows()).toHaveLength(5);
    expect(document.body.textContent).not.toContain(refused);
  });

  it("replaces the earlier preview list, shows the placeholders, and clears on request", async () => {
    site[detailUrl(1)] = listingJson("A-1", "Birinci daire", {
      fiyat: "",
      m2: "120",
      aciklama: twelveWords,
      ilce: "",
    });
    site[detailUrl(2)] = listingJson("A-2", "Ikinci daire");
    renderPanel();
    await offer(detailUrl(1), detailUrl(2));
    await buildPreviews();
    expect(previewCards()).toEqual([
      ["Birinci daire", "Fiyat yok", "Izmir", "A-1"],
      ["Ikinci daire", "4.500.000 TL", "Izmir / Urla", "A-2"],
    ]);

    fireEvent.click(within(candidateRows()[0]!).getByRole("checkbox"));
    await buildPreviews();
    expect(previewCards().map((card) => card[0])).toEqual(["Ikinci daire"]);

    fireEvent.click(button("Onizlemeyi temizle"));
    expect(screen.queryByText("Onizleme listesi")).toBeNull();
  });
});

describe("saving previews", () => {
  async function previewsOf(pages: Record<string, string>) {
    Object.assign(site, pages);
    await offer(...Object.keys(pages));
    await buildPreviews();
  }

  it("stores new records first, skips a number recorded meanwhile, and opens the records tab", async () => {
    const older = makeRecord({ listingNo: "OLD-1", createdAt: "2000-01-01T00:00:00.000Z" });
    const panel = renderPanel([older]);
    await previewsOf({
      [detailUrl(1)]: listingJson("A-1", "Kiralik daire", { durum: "Satilik" }),
      [detailUrl(2)]: listingJson("A-2", "Ikinci daire"),
    });
    // A-2 is saved through the form while the previews wait.
    const formSaved = makeRecord({ listingNo: "a-2 ", createdAt: "2001-01-01T00:00:00.000Z" });
    act(() => panel.state().setRecordList((list) => [formSaved, ...list]));
    act(() => panel.state().setActiveTab("settings"));

    fireEvent.click(button("Onizlemedeki ilanlari kaydet"));
    await noticeBecomes("1 ilan kayitlara eklendi. 1 zaten kayitli ilan atlandi.");

    expect(upsertRecord).toHaveBeenCalledTimes(1);
    const stored = vi.mocked(upsertRecord).mock.calls[0]![0];
    expect(stored).toMatchObject({
      listingNo: "A-1",
      title: "Kiralik daire",
      status: "Kiralik",
      parking: "",
      ownerName: "",
      customerName: "",
      images: [],
    });
    expect(stored.updatedAt).toBeUndefined();
    const state = panel.state();
    expect(state.recordList.map((record) => record.listingNo)).toEqual(["A-1", "a-2 ", "OLD-1"]);
    expect(state.activeTab).toBe("records");
    expect(state.importPreviews).toEqual([]);
    expect(screen.queryByText("Onizleme listesi")).toBeNull();
    expect(candidateRows()).toHaveLength(2);
  });

  it.each([
    ["the bridge's error text", "database is locked", "Toplu ilan aktarimi basarisiz."],
    ["a front-end failure's message", new Error("Depolama dolu."), "Depolama dolu."],
  ])("after %s shows the stored records and never stores them twice", async (_, failure, text) => {
    const panel = renderPanel();
    await previewsOf({
      [detailUrl(1)]: listingJson("A-1", "Birinci daire"),
      [detailUrl(2)]: listingJson("A-2", "Ikinci daire"),
    });
    act(() => panel.state().setActiveTab("settings"));
    vi.mocked(upsertRecord).mockResolvedValueOnce(undefined).mockRejectedValueOnce(failure);

    fireEvent.click(button("Onizlemedeki ilanlari kaydet"));
    await noticeBecomes(text);

    expect(console.error).toHaveBeenCalledWith("Toplu ilan aktarimi basarisiz:", failure);
    expect(panel.state().recordList.map((record) => record.listingNo)).toEqual(["A-1"]);
    expect(panel.state().activeTab).toBe("settings");
    expect(previewCards()).toHaveLength(2);

    fireEvent.click(button("Onizlemedeki ilanlari kaydet"));
    await noticeBecomes("1 ilan kayitlara eklendi. 1 zaten kayitli ilan atlandi.");
    const storedNumbers = vi.mocked(upsertRecord).mock.calls.map(([record]) => record.listingNo);
    expect(storedNumbers).toEqual(["A-1", "A-2", "A-2"]);
  });

  it("follows bulkBusy alone in both boxes' busy texts while saving", async () => {
    renderPanel();
    await previewsOf({ [detailUrl(1)]: listingJson("A-1", "Birinci daire") });
    let finish: () => void = () => {};
    vi.mocked(upsertRecord).mockImplementation(
      () => new Promise((resolve) => (finish = () => resolve())),
    );

    fireEvent.click(button("Onizlemedeki ilanlari kaydet"));
    expect(notice()).toBe("1 ilan kayitlara ekleniyor...");
    const saveButton = button("Secili onizlemeler kaydediliyor...");
    expect(saveButton.disabled).toBe(true);
    expect(button("Onizleme hazirlaniyor...").disabled).toBe(true);
    expect(button("Detayli arama").disabled).toBe(true);
    expect(button("Siteden forma aktar").disabled).toBe(false);
    await waitFor(() => expect(upsertRecord).toHaveBeenCalled());
    await act(async () => finish());
    await noticeBecomes("1 ilan kayitlara eklendi.");
  });
});
