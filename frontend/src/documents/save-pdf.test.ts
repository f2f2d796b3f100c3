import { jsPDF } from "jspdf";
import { afterEach, describe, expect, it, vi } from "vitest";

import { encodePathHeader } from "./path-header";
import { pdfFileName, savePdf } from "./save-pdf";

type Globals = Record<"__VITROVA_SHELL__" | "__VITROVA_IPC__", unknown>;
const globals = globalThis as unknown as Partial<Globals>;

/** Puts a shell marker and a call layer on the page that answers the save dialog with `path`. */
function installShell(path: unknown, writeFails?: string) {
  const invoke = vi.fn(async (command: string, _args?: unknown, _options?: unknown) => {
    if (command === "plugin:dialog|save") return path;
    if (writeFails) throw writeFails;
    return null;
  });
  globals.__VITROVA_SHELL__ = true;
  globals.__VITROVA_IPC__ = { invoke };
  return invoke;
}

afterEach(() => {
  delete globals.__VITROVA_SHELL__;
  delete globals.__VITROVA_IPC__;
});

describe("pdfFileName", () => {
  it.each([
    ["liste", "liste.pdf"],
    ["liste.pdf", "liste.pdf"],
    ["a.PDF", "a.PDF.pdf"],
    ["", ".pdf"],
  ])("%j is offered as %j", (name, offered) => {
    expect(pdfFileName(name)).toBe(offered);
  });
});

describe("encodePathHeader", () => {
  it.each([
    ["/home/ayse/Belgeler/liste.pdf", "%2Fhome%2Fayse%2FBelgeler%2Fliste.pdf"],
    ["/tmp/Çalışma dosyası/ş.pdf", "%2Ftmp%2F%C3%87al%C4%B1%C5%9Fma%20dosyas%C4%B1%2F%C5%9F.pdf"],
    ["a-_.!~*'()b", "a-_.!~*'()b"],
    ["x%y#z?&=+,;:@$", "x%25y%23z%3F%26%3D%2B%2C%3B%3A%40%24"],
  ])("%j travels as %j", (path, header) => {
    expect(encodePathHeader(path)).toBe(header);
  });
});

describe("savePdf", () => {
  function documentWithText(): jsPDF {
    const doc = new jsPDF({ unit: "mm", format: "a4" });
    doc.text("liste", 10, 10);
    return doc;
  }

  it("in the shell asks the save dialog, then writes the document's bytes to the chosen path", async () => {
    const invoke = installShell("/tmp/Çalışma/liste.pdf");
    const doc = documentWithText();
    await savePdf(doc, "liste");

    expect(invoke.mock.calls[0]).toEqual([
      "plugin:dialog|save",
      {
        options: {
          defaultPath: "liste.pdf",
          filters: [{ name: "PDF", extensions: ["pdf"] }],
          title: "PDF sunumunu kaydet",
        },
      },
      {},
    ]);
    const write = invoke.mock.calls[1] as unknown as [string, ArrayBuffer, unknown];
    expect(write[0]).toBe("plugin:fs|write_file");
    expect(new Uint8Array(write[1])).toEqual(new Uint8Array(doc.output("arraybuffer")));
    expect(write[2]).toEqual({
      headers: { path: "%2Ftmp%2F%C3%87al%C4%B1%C5%9Fma%2Fliste.pdf", options: "{}" },
    });
    expect(invoke).toHaveBeenCalledTimes(2);
  });

  it("writes nothing and completes when the dialog is cancelled", async () => {
    const invoke = installShell(null);
    await expect(savePdf(documentWithText(), "a.PDF")).resolves.toBeUndefined();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke.mock.calls[0]?.[1]).toMatchObject({ options: { defaultPath: "a.PDF.pdf" } });
  });

  it("fails with the bridge's text when the write fails", async () => {
    installShell("/root/x.pdf", "permission denied: /root/x.pdf");
    await expect(savePdf(documentWithText(), "x")).rejects.toBe("permission denied: /root/x.pdf");
  });

  it("outside the shell hands the document to the browser as a download", async () => {
    const doc = documentWithText();
    const save = vi.spyOn(doc, "save").mockImplementation(() => doc);
    await savePdf(doc, "liste");
    expect(save).toHaveBeenCalledWith("liste.pdf");
  });
});
