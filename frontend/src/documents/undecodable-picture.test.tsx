import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { settingsKey } from "../records/company-settings";
import { defaultSettings } from "../records/company-settings";
import { magickPicture } from "../testing/magick-fixture";
import { makeRecord } from "../testing/record-fixtures";
import { renderRecordsPage } from "../testing/records-page-harness";

vi.mock("../records/record-store", () => ({
  loadRecords: vi.fn(),
  upsertRecord: vi.fn(),
  deleteRecord: vi.fn(),
  deleteAllRecords: vi.fn(),
}));

interface ShellGlobals {
  __VITROVA_SHELL__?: boolean;
  __VITROVA_IPC__?: { invoke: ReturnType<typeof vi.fn> };
}
const shell = globalThis as ShellGlobals;

const jpeg = await magickPicture(["-size", "8x6", "xc:#3a6ea5"], "photo.jpg", "image/jpeg");
const textAsJpeg = `data:image/jpeg;base64,${btoa("this is a note, renamed .jpg")}`;
// Start of image and the first segment only: the frame header with the picture's size is cut off.
const cutJpeg = `data:image/jpeg;base64,${btoa(String.fromCharCode(...jpeg.bytes.slice(0, 24)))}`;

let invoke: ReturnType<typeof vi.fn>;

beforeEach(() => {
  vi.spyOn(window, "scrollTo").mockImplementation(() => {});
  vi.spyOn(console, "error").mockImplementation(() => {});
  invoke = vi.fn(async (command: string) =>
    command === "plugin:dialog|save" ? "/tmp/x.pdf" : null,
  );
  shell.__VITROVA_SHELL__ = true;
  shell.__VITROVA_IPC__ = { invoke };
});

afterEach(() => {
  delete shell.__VITROVA_SHELL__;
  delete shell.__VITROVA_IPC__;
});

function dialog(): HTMLElement {
  return document.querySelector<HTMLElement>(".pdf-customer-modal")!;
}

describe("a document with a picture the writer cannot decode", () => {
  it.each([
    {
      name: "a brochure whose cover is a text file",
      images: [textAsJpeg],
      open: "PDF",
      notice: "PDF kaydedilemedi. Lutfen farkli bir klasor secip tekrar deneyin.",
    },
    {
      name: "a brochure whose second photo is a cut JPEG",
      images: [jpeg.dataUrl, cutJpeg],
      open: "PDF",
      notice: "PDF kaydedilemedi. Lutfen farkli bir klasor secip tekrar deneyin.",
    },
    {
      name: "a for-sale list with a text file as a photo",
      images: [textAsJpeg],
      open: "Satılık PDF indir",
      notice: "Satılık liste PDF kaydedilemedi. Lutfen farkli bir klasor secip tekrar deneyin.",
    },
  ])("$name fails with the notice and saves nothing", async ({ images, open, notice }) => {
    const page = renderRecordsPage({
      records: [makeRecord({ title: "Villa", status: "Satilik", images })],
    });
    const card = screen.getByRole("heading", { name: "Villa" }).closest("article")!;
    const opener = open === "PDF" ? within(card) : screen;
    await userEvent.click(opener.getByRole("button", { name: open }));
    await userEvent.click(within(dialog()).getByRole("button", { name: "Bilgisiz indir" }));

    await waitFor(() => expect(page.state().pdfNotice).toBe(notice), { timeout: 10_000 });
    expect(invoke).not.toHaveBeenCalled();
    expect(dialog()).not.toBeNull();
  });

  it("a logo that is a text file fails the brochure too", async () => {
    localStorage.setItem(settingsKey, JSON.stringify({ ...defaultSettings(), logo: textAsJpeg }));
    const page = renderRecordsPage({ records: [makeRecord({ title: "Villa", images: [] })] });
    const card = screen.getByRole("heading", { name: "Villa" }).closest("article")!;
    await userEvent.click(within(card).getByRole("button", { name: "PDF" }));
    await userEvent.click(within(dialog()).getByRole("button", { name: "Bilgisiz indir" }));

    await waitFor(
      () =>
        expect(page.state().pdfNotice).toBe(
          "PDF kaydedilemedi. Lutfen farkli bir klasor secip tekrar deneyin.",
        ),
      { timeout: 10_000 },
    );
    expect(invoke).not.toHaveBeenCalled();
  });
});
