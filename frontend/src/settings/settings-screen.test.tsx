import { fireEvent, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { storeSignedInUser } from "../testing/signed-in";
import {
  defaultKiralikQrUrl,
  defaultRecordQrUrl,
  defaultSatilikQrUrl,
  supportEmail,
} from "../records/build-settings";
import { defaultSettings, settingsKey } from "../records/company-settings";
import { renderApp } from "../testing/render-app";

function storedSettings() {
  return JSON.parse(localStorage.getItem(settingsKey) ?? "null") as Record<string, unknown> | null;
}

function field(label: string) {
  return screen.getByLabelText(label) as HTMLInputElement;
}

async function openSettingsTab() {
  renderApp();
  await userEvent.click(screen.getByRole("button", { name: "Firma Ayarlari" }));
}

function logoInput() {
  return document.querySelector<HTMLInputElement>(".logo-upload-box input[type=file]")!;
}

const pngFile = () =>
  new File([new Uint8Array([137, 80, 78, 71])], "logo.png", { type: "image/png" });

beforeEach(() => {
  storeSignedInUser();
});

describe("the settings form", () => {
  it("shows the defaults on a first start and writes them back at once", async () => {
    await openSettingsTab();
    expect(field("Firma adi").value).toBe("TLVK Emlak Danismanlik");
    expect(
      ["Danisman", "Firma telefonu", "Firma e-posta"].map((label) => field(label).value),
    ).toEqual(["", "", ""]);
    expect(field("Marka rengi").value).toBe("#1c2632");
    const theme = screen.getByLabelText("PDF temasi") as HTMLSelectElement;
    expect(theme.selectedOptions[0]?.textContent).toBe("Kurumsal");
    expect(Array.from(theme.options, (option) => [option.value, option.textContent])).toEqual([
      ["corporate", "Kurumsal"],
      ["luxury", "Luks"],
      ["minimal", "Minimal"],
      ["quick", "Hizli teklif"],
    ]);
    expect(screen.queryByAltText("Firma logosu")).toBeNull();
    expect(storedSettings()).toEqual(defaultSettings());
  });

  it.each([
    { name: "holding only the company name", stored: '{"companyName":"Deniz"}', shown: "Deniz" },
    { name: "with an extra key", stored: '{"companyName":"Deniz","eski":7}', shown: "Deniz" },
    { name: "that is not JSON", stored: "{{", shown: "TLVK Emlak Danismanlik" },
  ])("writes back a stored entry $name as a complete object", async ({ stored, shown }) => {
    localStorage.setItem(settingsKey, stored);
    await openSettingsTab();
    expect(field("Firma adi").value).toBe(shown);
    const parsed = JSON.parse(stored.startsWith("{{") ? "{}" : stored) as Record<string, unknown>;
    expect(storedSettings()).toEqual({ ...defaultSettings(), ...parsed });
  });

  it("saves every edit at once, an emptied field staying empty after a restart", async () => {
    const view = renderApp();
    await userEvent.click(screen.getByRole("button", { name: "Firma Ayarlari" }));
    await userEvent.clear(field("Firma adi"));
    await userEvent.type(field("Danisman"), "Elif");
    await userEvent.selectOptions(screen.getByLabelText("PDF temasi"), "Hizli teklif");
    fireEvent.input(field("Marka rengi"), { target: { value: "#aa3300" } });
    expect(storedSettings()).toMatchObject({
      companyName: "",
      consultantName: "Elif",
      pdfTheme: "quick",
      brandColor: "#aa3300",
    });

    view.unmount();
    await openSettingsTab();
    expect(field("Firma adi").value).toBe("");
    expect(field("Danisman").value).toBe("Elif");
  });
});

describe("the logo", () => {
  it("is taken from the chosen file, can be chosen again at once and removed", async () => {
    await openSettingsTab();
    await userEvent.upload(logoInput(), pngFile());
    const preview = await screen.findByAltText("Firma logosu");
    const logo = preview.getAttribute("src");
    expect(logo).toMatch(/^data:image\/png;base64,/);
    await vi.waitFor(() => expect(storedSettings()?.logo).toBe(logo));
    expect(logoInput().value).toBe("");

    await userEvent.click(screen.getByRole("button", { name: "Logoyu kaldir" }));
    expect(screen.queryByAltText("Firma logosu")).toBeNull();
    expect(storedSettings()?.logo).toBe("");
    await userEvent.upload(logoInput(), pngFile());
    expect((await screen.findByAltText("Firma logosu")).getAttribute("src")).toBe(logo);
  });

  it("stays as it was when the picker is cancelled or the file cannot be read", async () => {
    localStorage.setItem(settingsKey, JSON.stringify({ logo: "data:image/png;base64,AAAA" }));
    vi.spyOn(console, "error").mockImplementation(() => {});
    await openSettingsTab();
    fireEvent.change(logoInput(), { target: { files: [] } });
    vi.spyOn(FileReader.prototype, "readAsDataURL").mockImplementation(function (this: FileReader) {
      queueMicrotask(() => this.onerror?.(new ProgressEvent("error") as ProgressEvent<FileReader>));
    });
    await userEvent.upload(logoInput(), pngFile());
    await vi.waitFor(() => expect(console.error).toHaveBeenCalled());
    expect(screen.getByAltText("Firma logosu").getAttribute("src")).toBe(
      "data:image/png;base64,AAAA",
    );
    expect(storedSettings()?.logo).toBe("data:image/png;base64,AAAA");
  });

  it("refuses a file that is no picture with a notice, keeps the logo, and clears the notice with the next logo", async () => {
    localStorage.setItem(settingsKey, JSON.stringify({ logo: "data:image/png;base64,AAAA" }));
    await openSettingsTab();
    await userEvent.upload(
      logoInput(),
      new File(["firma notlari"], "logo.png", { type: "image/png" }),
    );
    const notice = await screen.findByText("logo.png gorsel dosyasi degil.");
    expect(notice.className).toBe("notice-card danger-notice");
    expect(screen.getByAltText("Firma logosu").getAttribute("src")).toBe(
      "data:image/png;base64,AAAA",
    );
    expect(storedSettings()?.logo).toBe("data:image/png;base64,AAAA");

    await userEvent.upload(logoInput(), pngFile());
    await vi.waitFor(() =>
      expect(screen.getByAltText("Firma logosu").getAttribute("src")).not.toBe(
        "data:image/png;base64,AAAA",
      ),
    );
    expect(screen.queryByText("logo.png gorsel dosyasi degil.")).toBeNull();
  });

  it("keeps a logo web storage refuses in memory and says in one line it was not kept", async () => {
    vi.spyOn(console, "error").mockImplementation(() => {});
    const setItem = Storage.prototype.setItem;
    vi.spyOn(Storage.prototype, "setItem").mockImplementation(function (this: Storage, key, value) {
      if (key === settingsKey && value.includes("data:image")) {
        throw new DOMException("full", "QuotaExceededError");
      }
      setItem.call(this, key, value);
    });
    await openSettingsTab();
    await userEvent.upload(logoInput(), pngFile());

    expect(await screen.findByAltText("Firma logosu")).toBeTruthy();
    // The write, and so the line, follows the rendering that shows the preview.
    const line = await screen.findByText("Ayarlar kaydedilemedi: tarayici depolama alani dolu.");
    expect(line.className).toBe("notice-card danger-notice");
    expect(storedSettings()?.logo).toBe("");
    // The rest of the screen still works, and a change that fits clears the line.
    await userEvent.click(screen.getByRole("button", { name: "Logoyu kaldir" }));
    expect(screen.queryByText(line.textContent ?? "")).toBeNull();
    await userEvent.click(screen.getByRole("button", { name: "Kayit ve Liste" }));
    expect(screen.getByRole("button", { name: "Kayit ve Liste" }).className).toBe("active");
  });
});

describe("the QR link dialog", () => {
  it("shows the three built-in targets on a first start", async () => {
    await openSettingsTab();
    await userEvent.click(screen.getByRole("button", { name: "QR Ayarlari" }));
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByRole("heading", { name: "QR Ayarlari" })).toBeTruthy();
    expect(
      ["Tekli PDF QR linki", "Satılık QR linki", "Kiralık QR linki"].map(
        (label) => (within(dialog).getByLabelText(label) as HTMLInputElement).value,
      ),
    ).toEqual([defaultRecordQrUrl, defaultSatilikQrUrl, defaultKiralikQrUrl]);
  });

  it.each([
    {
      way: "Kaydet",
      close: (dialog: HTMLElement) => within(dialog).getByRole("button", { name: "Kaydet" }),
    },
    {
      way: "Kapat",
      close: (dialog: HTMLElement) => within(dialog).getByRole("button", { name: "Kapat" }),
    },
    {
      way: "the backdrop",
      close: (dialog: HTMLElement) => dialog.querySelector(".gallery-backdrop")!,
    },
  ])("keeps the edits when closed with $way", async ({ close }) => {
    await openSettingsTab();
    await userEvent.click(screen.getByRole("button", { name: "QR Ayarlari" }));
    const dialog = screen.getByRole("dialog");
    await userEvent.clear(within(dialog).getByLabelText("Tekli PDF QR linki"));
    await userEvent.clear(within(dialog).getByLabelText("Kiralık QR linki"));
    await userEvent.type(
      within(dialog).getByLabelText("Kiralık QR linki"),
      "https://kira.example/",
    );
    await userEvent.click(within(dialog).getByRole("heading", { name: "QR Ayarlari" }));
    expect(screen.getByRole("dialog")).toBe(dialog);

    await userEvent.click(close(dialog));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(storedSettings()).toMatchObject({
      recordQrUrl: "",
      satilikQrUrl: defaultSatilikQrUrl,
      kiralikQrUrl: "https://kira.example/",
    });
    await userEvent.click(screen.getByRole("button", { name: "QR Ayarlari" }));
    expect(field("Tekli PDF QR linki").value).toBe("");
    expect(field("Kiralık QR linki").value).toBe("https://kira.example/");
  });
});

describe("the support dialog", () => {
  it("opens from the toolbar with the support address and a mailto link to it", async () => {
    renderApp();
    await userEvent.click(screen.getByRole("button", { name: "Destek" }));
    const dialog = screen.getByRole("dialog");
    expect(dialog.querySelector(".pdf-customer-content.support-modal-content")).not.toBeNull();
    expect(
      within(dialog).getByText("Teknik destek icin asagidaki e-posta adresini kullanabilirsin."),
    ).toBeTruthy();
    const card = dialog.querySelector(".notice-card.support-mail-card");
    expect(card?.querySelector("strong")?.textContent).toBe(supportEmail);
    const link = within(dialog).getByRole("link", { name: "E-posta gonder" });
    expect(link.getAttribute("href")).toBe(`mailto:${supportEmail}`);
    await userEvent.click(within(dialog).getByRole("button", { name: "Kapat" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("the settings tab's dialogs", () => {
  it("are drawn support, owner directory, QR links, so a later one lies above", async () => {
    await openSettingsTab();
    await userEvent.click(screen.getByRole("button", { name: "QR Ayarlari" }));
    await userEvent.click(screen.getByRole("button", { name: "Mulk Sahipleri" }));
    await userEvent.click(screen.getByRole("button", { name: "Destek" }));
    expect(
      screen
        .getAllByRole("dialog")
        .map((dialog) => within(dialog).getByRole("heading", { level: 3 }).textContent),
    ).toEqual(["Destek", "Mülk sahibi bilgileri", "QR Ayarlari"]);
  });
});
