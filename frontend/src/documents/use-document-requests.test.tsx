import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { PropertyRecord } from "../records/property-record";
import { defaultSettings } from "../records/company-settings";
import { defaultSatilikQrUrl } from "../records/build-settings";
import { makeRecord } from "../testing/record-fixtures";
import { renderRecordsPage } from "../testing/records-page-harness";
import { buildBrochurePdf, saveBrochurePdf } from "./brochure-pdf";
import { saveStatusListPdf } from "./status-list-pdf";

vi.mock("../records/record-store", () => ({
  loadRecords: vi.fn(),
  upsertRecord: vi.fn(),
  deleteRecord: vi.fn(),
  deleteAllRecords: vi.fn(),
}));
vi.mock("./brochure-pdf", () => ({ buildBrochurePdf: vi.fn(), saveBrochurePdf: vi.fn() }));
vi.mock("./status-list-pdf", () => ({ saveStatusListPdf: vi.fn() }));

interface ShellGlobals {
  __VITROVA_SHELL__?: boolean;
  __VITROVA_IPC__?: { invoke: ReturnType<typeof vi.fn> };
}
const shell = globalThis as ShellGlobals;

const noDetails = { customerName: "", customerPhone: "", customerEmail: "", customerNote: "" };
const typedDetails = {
  customerName: " Ayse Kaya ",
  customerPhone: "0555",
  customerEmail: "ayse@example.com",
  customerNote: "Aksam arayin",
};
const captions = {
  customerName: "Müşteri adı",
  customerPhone: "Telefon",
  customerEmail: "E-posta",
  customerNote: "Müşteri notu",
} as const;

let liveUrls: Set<string>;
let urlCount: number;
let consoleError: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  vi.mocked(saveBrochurePdf).mockReset().mockResolvedValue(undefined);
  vi.mocked(saveStatusListPdf).mockReset().mockResolvedValue(undefined);
  vi.mocked(buildBrochurePdf).mockReset();
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
  consoleError = vi.spyOn(console, "error").mockImplementation(() => {});
  liveUrls = new Set();
  urlCount = 0;
  URL.createObjectURL = vi.fn(() => {
    urlCount += 1;
    const url = `blob:vitrova/${urlCount}`;
    liveUrls.add(url);
    return url;
  });
  URL.revokeObjectURL = vi.fn((url: string) => void liveUrls.delete(url));
});

afterEach(() => {
  vi.restoreAllMocks();
  delete shell.__VITROVA_SHELL__;
  delete shell.__VITROVA_IPC__;
});

function button(name: string, container: HTMLElement = document.body): HTMLButtonElement {
  return within(container).getByRole("button", { name });
}

function cardOf(title: string): HTMLElement {
  return screen.getByRole("heading", { name: title }).closest("article")!;
}

function customerDialog(): HTMLElement | null {
  return document.querySelector(".pdf-customer-modal");
}

function fieldValues(dialog: HTMLElement) {
  return Object.fromEntries(
    Object.entries(captions).map(([field, caption]) => [
      field,
      within(dialog).getByLabelText<HTMLInputElement>(caption).value,
    ]),
  );
}

async function typeDetails(dialog: HTMLElement, details: typeof typedDetails) {
  for (const [field, caption] of Object.entries(captions)) {
    await userEvent.type(
      within(dialog).getByLabelText(caption),
      details[field as keyof typeof details],
    );
  }
}

function pdfNotice(harness: ReturnType<typeof renderRecordsPage>): string | null {
  return harness.state().pdfNotice;
}

const villa = () =>
  makeRecord({ title: "Villa", status: "Satilik", customerName: "Kayitli Musteri" });

describe("the customer dialog", () => {
  it("opens empty from a card's PDF button, with its texts and four empty fields", async () => {
    renderRecordsPage({ records: [villa()] });

    await userEvent.click(button("PDF", cardOf("Villa")));

    const dialog = customerDialog()!;
    expect(dialog.getAttribute("role")).toBe("dialog");
    expect(within(dialog).getByRole("heading").textContent).toBe("Müşteri bilgisi");
    expect(dialog.textContent).toContain(
      "Bilgi girersen PDF içine eklenir. Boş bırakırsan belge bilgisiz iner.",
    );
    expect(fieldValues(dialog)).toEqual(noDetails);
    expect(dialog.querySelectorAll(".form-row")).toHaveLength(2);
  });

  it.each([
    { way: "Kapat", close: (dialog: HTMLElement) => userEvent.click(button("Kapat", dialog)) },
    {
      way: "the backdrop",
      close: (dialog: HTMLElement) => userEvent.click(dialog.querySelector(".gallery-backdrop")!),
    },
    {
      way: "a finished document",
      close: (dialog: HTMLElement) => userEvent.click(button("Bilgiyle indir", dialog)),
    },
  ])("closed by $way forgets the typed details", async ({ close }) => {
    const harness = renderRecordsPage({ records: [villa(), makeRecord({ title: "Ofis" })] });
    await userEvent.click(button("PDF", cardOf("Villa")));
    await typeDetails(customerDialog()!, typedDetails);

    await close(customerDialog()!);

    expect(customerDialog()).toBeNull();
    expect(harness.state().customer).toEqual(noDetails);
    await userEvent.click(button("PDF", cardOf("Ofis")));
    expect(fieldValues(customerDialog()!)).toEqual(noDetails);
  });

  it("stays open on a click inside its box", async () => {
    renderRecordsPage({ records: [villa()] });
    await userEvent.click(button("PDF", cardOf("Villa")));

    await userEvent.click(customerDialog()!.querySelector(".pdf-customer-content")!);

    expect(customerDialog()).not.toBeNull();
  });
});

describe("a brochure request", () => {
  it.each([
    { choice: "Bilgiyle indir", details: typedDetails },
    { choice: "Bilgisiz indir", details: noDetails },
  ])("with $choice saves the card's record with those details", async ({ choice, details }) => {
    const record = villa();
    const harness = renderRecordsPage({ records: [record] });
    await userEvent.click(button("PDF", cardOf("Villa")));
    await typeDetails(customerDialog()!, typedDetails);

    await userEvent.click(button(choice, customerDialog()!));

    // The details go as typed; the builder trims them into the printed copy.
    expect(vi.mocked(saveBrochurePdf).mock.calls).toEqual([
      [record, harness.state().companySettings, details],
    ]);
    expect(vi.mocked(saveStatusListPdf)).not.toHaveBeenCalled();
    expect(pdfNotice(harness)).toBeNull();
  });

  it("keeps the dialog and the typed details after a failed save and says so", async () => {
    vi.mocked(saveBrochurePdf).mockRejectedValueOnce("permission denied");
    const harness = renderRecordsPage({ records: [villa()] });
    await userEvent.click(button("PDF", cardOf("Villa")));
    await typeDetails(customerDialog()!, typedDetails);

    await userEvent.click(button("Bilgiyle indir", customerDialog()!));

    expect(pdfNotice(harness)).toBe(
      "PDF kaydedilemedi. Lutfen farkli bir klasor secip tekrar deneyin.",
    );
    expect(screen.getByText(pdfNotice(harness)!).className).toBe("notice-card");
    expect(screen.getByText(pdfNotice(harness)!).parentElement!.getAttribute("role")).toBe("alert");
    expect(fieldValues(customerDialog()!)).toEqual(typedDetails);
    expect(consoleError).toHaveBeenCalledWith("PDF kayit islemi basarisiz:", "permission denied");

    // The next try clears the notice, succeeds and closes the dialog.
    await userEvent.click(button("Bilgiyle indir", customerDialog()!));
    expect(pdfNotice(harness)).toBeNull();
    expect(customerDialog()).toBeNull();
    expect(vi.mocked(saveBrochurePdf).mock.calls[1]![2]).toEqual(typedDetails);
  });
});

describe("a document being built", () => {
  it.each([
    { request: "a brochure", open: "PDF", first: "Bilgiyle indir", second: "Bilgiyle indir" },
    { request: "a brochure", open: "PDF", first: "Bilgisiz indir", second: "Bilgiyle indir" },
    {
      request: "a list",
      open: "Satılık PDF indir",
      first: "Bilgisiz indir",
      second: "Bilgisiz indir",
    },
  ])(
    "disables the dialog's buttons, so $first then $second makes one document of $request",
    async ({ open, first, second }) => {
      let finish: () => void = () => {};
      const pending = () => new Promise<void>((resolve) => (finish = resolve));
      vi.mocked(saveBrochurePdf).mockImplementation(pending);
      vi.mocked(saveStatusListPdf).mockImplementation(pending);
      renderRecordsPage({ records: [villa()] });
      const opener = open === "PDF" ? button(open, cardOf("Villa")) : button(open);
      await userEvent.click(opener);
      const dialog = customerDialog()!;

      await userEvent.click(button(first, dialog));
      await userEvent.click(button(second, dialog));

      expect(button("Bilgisiz indir", dialog).disabled).toBe(true);
      expect(button("Bilgiyle indir", dialog).disabled).toBe(true);
      const made = () =>
        vi.mocked(saveBrochurePdf).mock.calls.length +
        vi.mocked(saveStatusListPdf).mock.calls.length;
      expect(made()).toBe(1);
      await act(async () => finish());
      expect(customerDialog()).toBeNull();
      expect(made()).toBe(1);

      // The next request's buttons are free again.
      await userEvent.click(opener);
      expect(button(first, customerDialog()!).disabled).toBe(false);
    },
  );
});

describe("a status list request", () => {
  const portfolio = (): PropertyRecord[] => [
    makeRecord({ title: "Satilik 1", status: "Satilik" }),
    makeRecord({ title: "Kiralik 1", status: "Kiralik" }),
    makeRecord({ title: "Satilik 2", status: "Satilik" }),
    makeRecord({ title: "Kiralik 2", status: "Kiralik" }),
    makeRecord({ title: "Kiralik 3", status: "Kiralik" }),
  ];

  it.each([
    {
      status: "Satilik",
      label: "Satılık",
      qrSetting: "",
      titles: ["Satilik 1", "Satilik 2"],
      fileName: "satilik-portfoy-listesi-2-kayit.pdf",
      target: defaultSatilikQrUrl,
    },
    {
      status: "Kiralik",
      label: "Kiralık",
      qrSetting: "https://a.example/kira",
      titles: ["Kiralik 1", "Kiralik 2", "Kiralik 3"],
      fileName: "kiralik-portfoy-listesi-3-kayit.pdf",
      target: "https://a.example/kira",
    },
  ] as const)(
    "of $status lists every record of it, also those the search hides",
    async ({ label, qrSetting, titles, fileName, target }) => {
      localStorage.setItem(
        "vitrova-settings",
        JSON.stringify({ ...defaultSettings(), satilikQrUrl: qrSetting, kiralikQrUrl: qrSetting }),
      );
      const harness = renderRecordsPage({ records: portfolio() });
      act(() => harness.state().setSearchText("bulunmayan"));
      await userEvent.click(button(`${label} PDF indir`));
      await typeDetails(customerDialog()!, typedDetails);

      await userEvent.click(button("Bilgiyle indir", customerDialog()!));

      const calls = vi.mocked(saveStatusListPdf).mock.calls;
      expect(calls).toHaveLength(1);
      const [records, settings, details, name, qrTarget] = calls[0]!;
      expect(records.map((record) => record.title)).toEqual(titles);
      expect([settings, details, name, qrTarget]).toEqual([
        harness.state().companySettings,
        typedDetails,
        fileName,
        target,
      ]);
      expect(customerDialog()).toBeNull();
    },
  );

  it("reports a for-sale list that cannot be saved and keeps the dialog", async () => {
    vi.mocked(saveStatusListPdf).mockRejectedValueOnce(new Error("disk full"));
    const harness = renderRecordsPage({ records: portfolio() });
    await userEvent.click(button("Satılık PDF indir"));
    await typeDetails(customerDialog()!, typedDetails);

    await userEvent.click(button("Bilgisiz indir", customerDialog()!));

    expect(pdfNotice(harness)).toBe(
      "Satılık liste PDF kaydedilemedi. Lutfen farkli bir klasor secip tekrar deneyin.",
    );
    expect(harness.state().pdfRequest).toEqual({ kind: "status", status: "Satilik" });
    expect(fieldValues(customerDialog()!)).toEqual(typedDetails);
    expect(consoleError).toHaveBeenCalledWith(
      "PDF kayit islemi basarisiz:",
      new Error("disk full"),
    );
  });

  it("of a status left without records shows the notice and closes, making nothing", async () => {
    const harness = renderRecordsPage({ records: portfolio() });
    await userEvent.click(button("Kiralık PDF indir"));
    act(() => harness.state().setRecordList((list) => list.filter((r) => r.status !== "Kiralik")));

    await userEvent.click(button("Bilgiyle indir", customerDialog()!));

    expect(pdfNotice(harness)).toBe("Kiralık portfoyu bulunamadi.");
    expect(harness.state().notice).toBeNull();
    expect(customerDialog()).toBeNull();
    expect(vi.mocked(saveStatusListPdf)).not.toHaveBeenCalled();
  });
});

describe("the brochure preview", () => {
  const pdfBytes = new Uint8Array([0x25, 0x50, 0x44, 0x46]).buffer;

  beforeEach(() => {
    vi.mocked(buildBrochurePdf).mockResolvedValue({
      output: () => pdfBytes,
    } as unknown as Awaited<ReturnType<typeof buildBrochurePdf>>);
  });

  function previewFrame(): HTMLIFrameElement | null {
    return document.querySelector(".pdf-preview-modal .pdf-preview-content iframe");
  }

  it("shows the record's brochure, built without details, and releases its address on close", async () => {
    const record = villa();
    const harness = renderRecordsPage({ records: [record] });

    await userEvent.click(button("Onizle", cardOf("Villa")));

    // Without details the builder prints the record's own customer fields.
    expect(vi.mocked(buildBrochurePdf).mock.calls).toEqual([
      [record, harness.state().companySettings],
    ]);
    const blob = vi.mocked(URL.createObjectURL).mock.calls[0]![0] as Blob;
    expect([blob.type, blob.size]).toEqual(["application/pdf", 4]);
    expect(previewFrame()!.title).toBe("PDF onizleme");
    expect(previewFrame()!.getAttribute("src")).toBe("blob:vitrova/1");
    expect(customerDialog()).toBeNull();

    await userEvent.click(
      button("Kapat", document.querySelector<HTMLElement>(".pdf-preview-content")!),
    );

    expect(previewFrame()).toBeNull();
    expect(liveUrls.size).toBe(0);
  });

  it.each(["Kapat", "backdrop"])(
    "closed by %s and opened again keeps only the last address",
    async (way) => {
      const harness = renderRecordsPage({ records: [villa(), makeRecord({ title: "Ofis" })] });
      await userEvent.click(button("Onizle", cardOf("Villa")));
      const modal = document.querySelector<HTMLElement>(".pdf-preview-modal")!;
      await userEvent.click(
        way === "Kapat" ? button("Kapat", modal) : modal.querySelector(".gallery-backdrop")!,
      );

      await userEvent.click(button("Onizle", cardOf("Ofis")));

      expect([...liveUrls]).toEqual(["blob:vitrova/2"]);
      expect(harness.state().pdfPreviewUrl).toBe("blob:vitrova/2");
    },
  );

  it("replaced by previews finishing one after another, the last stays and the others are released", async () => {
    let finish: Array<() => void> = [];
    vi.mocked(buildBrochurePdf).mockImplementation(
      () =>
        new Promise((resolve) => {
          finish.push(() =>
            resolve({ output: () => pdfBytes } as unknown as Awaited<
              ReturnType<typeof buildBrochurePdf>
            >),
          );
        }),
    );
    const harness = renderRecordsPage({ records: [villa(), makeRecord({ title: "Ofis" })] });
    await userEvent.click(button("Onizle", cardOf("Villa")));
    await userEvent.click(button("Onizle", cardOf("Ofis")));
    const [first, second] = finish;
    finish = [];

    await act(async () => {
      second!();
      first!();
    });

    await waitFor(() => expect(harness.state().pdfPreviewUrl).toBe("blob:vitrova/2"));
    expect([...liveUrls]).toEqual(["blob:vitrova/2"]);
  });

  it("that cannot be built is only logged", async () => {
    vi.mocked(buildBrochurePdf).mockRejectedValueOnce(new Error("bad photo"));
    const harness = renderRecordsPage({ records: [villa()] });

    await userEvent.click(button("Onizle", cardOf("Villa")));

    expect(previewFrame()).toBeNull();
    expect([harness.state().pdfNotice, harness.state().notice]).toEqual([null, null]);
    expect(consoleError).toHaveBeenCalledWith(
      "PDF onizleme olusturulamadi:",
      new Error("bad photo"),
    );
    expect(URL.createObjectURL).not.toHaveBeenCalled();
  });
});

describe("the spreadsheet buttons", () => {
  function desktopShell(writeFailure?: string) {
    const invoke = vi.fn(async (command: string) => {
      if (command === "plugin:dialog|save") return "/tmp/liste.xls";
      if (writeFailure) throw writeFailure;
      return null;
    });
    shell.__VITROVA_SHELL__ = true;
    shell.__VITROVA_IPC__ = { invoke };
    return invoke;
  }

  it("save the status's list at once, without the customer dialog", async () => {
    const invoke = desktopShell();
    renderRecordsPage({ records: [villa(), makeRecord({ status: "Kiralik" })] });

    await userEvent.click(button("Satılık Excel indir"));

    await waitFor(() =>
      expect(invoke.mock.calls.map(([command]) => command)).toEqual([
        "plugin:dialog|save",
        "plugin:fs|write_text_file",
      ]),
    );
    expect(customerDialog()).toBeNull();
  });

  it("report a list that cannot be written on the record panel's notice line", async () => {
    desktopShell("forbidden path");
    const harness = renderRecordsPage({ records: [makeRecord({ status: "Kiralik" })] });

    await userEvent.click(button("Kiralık Excel indir"));

    await waitFor(() =>
      expect(harness.state().notice).toBe(
        "Kiralık Excel listesi kaydedilemedi. Lutfen farkli bir klasor secip tekrar deneyin.",
      ),
    );
    expect(harness.state().pdfNotice).toBeNull();
    expect(consoleError).toHaveBeenCalledWith("Excel kayit islemi basarisiz:", "forbidden path");
  });
});
