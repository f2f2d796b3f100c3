import type { jsPDF } from "jspdf";

import type { SaveDialogOptions } from "../ipc/commands";
import { invoke } from "../ipc/invoke";
import { isDesktopShell } from "../ipc/is-desktop-shell";
import { encodePathHeader } from "./path-header";

/** The name offered for a PDF: the given name, with ".pdf" added unless it already ends so (case-sensitive). */
export function pdfFileName(name: string): string {
  return name.endsWith(".pdf") ? name : `${name}.pdf`;
}

/** What the save dialog is asked for a PDF; the brochure and the portfolio list share it. */
export function pdfSaveDialogOptions(fileName: string): SaveDialogOptions {
  return {
    defaultPath: fileName,
    filters: [{ name: "PDF", extensions: ["pdf"] }],
    title: "PDF sunumunu kaydet",
  };
}

/**
 * Saves a finished document. In the desktop shell: the save dialog, then the bytes written to the
 * chosen path; a cancelled dialog writes nothing and completes normally. In a browser: a download.
 * A failing dialog or write rejects with its error text.
 */
export async function savePdf(doc: jsPDF, name: string): Promise<void> {
  const fileName = pdfFileName(name);
  if (!isDesktopShell()) {
    doc.save(fileName);
    return;
  }
  const path = await invoke("plugin:dialog|save", {
    options: pdfSaveDialogOptions(fileName),
  });
  if (typeof path !== "string" || path === "") return;
  const bytes = doc.output("arraybuffer");
  await invoke("plugin:fs|write_file", bytes, {
    headers: { path: encodePathHeader(path), options: "{}" },
  });
}
