import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import type { PropertyRecord } from "../records/property-record";
import { defaultSettings } from "../records/company-settings";
import { defaultKiralikQrUrl } from "../records/build-settings";
import { makeRecord } from "../testing/record-fixtures";
import { exportSpreadsheet } from "./spreadsheet-export";

interface ShellGlobals {
  __VITROVA_SHELL__?: boolean;
  __VITROVA_IPC__?: { invoke: ReturnType<typeof vi.fn> };
}
const shell = globalThis as ShellGlobals;

/** Puts a desktop shell on the page whose save dialog answers `chosenPath`. */
function desktopShell(chosenPath: string | null, writeFailure?: string) {
  const invoke = vi.fn(async (command: string) => {
    if (command === "plugin:dialog|save") return chosenPath;
    if (command === "plugin:fs|write_text_file" && writeFailure) throw writeFailure;
    return null;
  });
  shell.__VITROVA_SHELL__ = true;
  shell.__VITROVA_IPC__ = { invoke };
  return invoke;
}

/** jsdom's Blob has no arrayBuffer(); its FileReader does the same. */
function bytesOf(blob: Blob): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error);
    reader.readAsArrayBuffer(blob);
  });
}

function decoded(bytes: Uint8Array): string {
  return new TextDecoder("utf-8", { ignoreBOM: true }).decode(bytes);
}

const forSale = () => [
  makeRecord({ title: "Bir", status: "Satilik" }),
  makeRecord({ title: "Kira", status: "Kiralik" }),
  makeRecord({ title: "Iki", status: "Satilik", customerName: "Ayse Kaya" }),
  makeRecord({ title: "Uc", status: "Satilik" }),
];

function rowTitles(html: string): string[] {
  const document = new DOMParser().parseFromString(html, "text/html");
  return [...document.querySelectorAll("tbody td:nth-child(4)")].map((cell) => cell.textContent!);
}

afterEach(() => {
  delete shell.__VITROVA_SHELL__;
  delete shell.__VITROVA_IPC__;
});

describe("the spreadsheet export in the desktop shell", () => {
  it("asks for a path and writes the list there, UTF-8 after a byte order mark", async () => {
    const invoke = desktopShell("/home/ayse/Belgeler/satış listesi.xls");
    const notice = vi.fn();

    await exportSpreadsheet(forSale(), defaultSettings(), "Satilik", notice);

    expect(invoke).toHaveBeenCalledTimes(2);
    expect(invoke.mock.calls[0]).toEqual([
      "plugin:dialog|save",
      {
        options: {
          defaultPath: "satilik-portfoy-listesi-3-kayit.xls",
          filters: [{ name: "Excel", extensions: ["xls"] }],
          title: "Satılık Excel listesini kaydet",
        },
      },
      {},
    ]);
    const [command, body, options] = invoke.mock.calls[1] as unknown as [
      string,
      Uint8Array,
      object,
    ];
    expect(command).toBe("plugin:fs|write_text_file");
    expect(options).toEqual({
      headers: { path: encodeURIComponent("/home/ayse/Belgeler/satış listesi.xls") },
    });
    expect([...body.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const html = decoded(body.slice(3));
    expect(html.startsWith("<!DOCTYPE html>")).toBe(true);
    expect(rowTitles(html)).toEqual(["Bir", "Iki", "Uc"]);
    // Records are listed as stored, their own customer fields included.
    expect(html).toContain("<td>Ayse Kaya</td>");
    expect(notice).not.toHaveBeenCalled();
  });

  it("writes nothing and shows nothing when the dialog is cancelled", async () => {
    const invoke = desktopShell(null);
    const notice = vi.fn();

    await exportSpreadsheet(forSale(), defaultSettings(), "Satilik", notice);

    expect(invoke.mock.calls.map(([command]) => command)).toEqual(["plugin:dialog|save"]);
    expect(notice).not.toHaveBeenCalled();
  });

  it("raises a failed write", async () => {
    desktopShell("/tmp/liste.xls", "permission denied");

    await expect(exportSpreadsheet(forSale(), defaultSettings(), "Satilik", vi.fn())).rejects.toBe(
      "permission denied",
    );
  });
});

describe("the spreadsheet export in a browser", () => {
  let created: Blob[];
  let revoked: string[];
  let clicked: Array<{ href: string; download: string; revokedBefore: boolean }>;

  beforeEach(() => {
    created = [];
    revoked = [];
    clicked = [];
    URL.createObjectURL = vi.fn((blob: Blob) => {
      created.push(blob);
      return `blob:vitrova/${created.length}`;
    });
    URL.revokeObjectURL = vi.fn((url: string) => void revoked.push(url));
    vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicked.push({
        href: this.href,
        download: this.download,
        revokedBefore: revoked.includes(this.href),
      });
    });
  });

  afterEach(() => {
    vi.restoreAllMocks();
  });

  it("downloads the list under its file name and releases the address after the click", async () => {
    const records: PropertyRecord[] = [
      makeRecord({ title: "Kira 1", status: "Kiralik" }),
      makeRecord({ title: "Kira 2", status: "Kiralik" }),
    ];
    const settings = { ...defaultSettings(), kiralikQrUrl: "" };

    await exportSpreadsheet(records, settings, "Kiralik", vi.fn());

    expect(created).toHaveLength(1);
    expect(created[0]!.type).toBe("application/vnd.ms-excel;charset=utf-8");
    const bytes = await bytesOf(created[0]!);
    expect([...bytes.slice(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const html = decoded(bytes.slice(3));
    expect(rowTitles(html)).toEqual(["Kira 1", "Kira 2"]);
    // An emptied link setting falls back to the built-in page, shown and encoded.
    expect(html).toContain(`Site linki: ${defaultKiralikQrUrl}</p>`);
    expect(clicked).toEqual([
      {
        href: "blob:vitrova/1",
        download: "kiralik-portfoy-listesi-2-kayit.xls",
        revokedBefore: false,
      },
    ]);
    expect(revoked).toEqual(["blob:vitrova/1"]);
  });
});

describe("the spreadsheet export of a status without records", () => {
  it("only shows the notice", async () => {
    const invoke = desktopShell("/tmp/liste.xls");
    const notice = vi.fn();

    await exportSpreadsheet(
      [makeRecord({ status: "Satilik" })],
      defaultSettings(),
      "Kiralik",
      notice,
    );

    expect(notice.mock.calls).toEqual([["Kiralık portfoyu bulunamadi."]]);
    expect(invoke).not.toHaveBeenCalled();
  });
});
