import { invoke } from "../ipc/invoke";
import { isDesktopShell } from "../ipc/is-desktop-shell";
import { encodePathHeader } from "./path-header";

const byteOrderMark = "\uFEFF";
const browserFileType = "application/vnd.ms-excel;charset=utf-8";

/**
 * Saves the spreadsheet document as UTF-8 with a byte order mark, so spreadsheet applications read
 * its Turkish letters right. In the desktop shell through the save dialog (`dialogTitle`), writing
 * nothing when it is cancelled; in a browser as a download named `fileName`. Failures are raised.
 */
export async function saveSpreadsheet(
  html: string,
  fileName: string,
  dialogTitle: string,
): Promise<void> {
  const text = byteOrderMark + html;
  if (!isDesktopShell()) {
    downloadInBrowser(new Blob([text], { type: browserFileType }), fileName);
    return;
  }
  const path = await invoke("plugin:dialog|save", {
    options: {
      defaultPath: fileName,
      filters: [{ name: "Excel", extensions: ["xls"] }],
      title: dialogTitle,
    },
  });
  // Null is a cancelled dialog; anything but a path is treated the same: nothing is written.
  if (typeof path !== "string" || path === "") return;
  await invoke("plugin:fs|write_text_file", new TextEncoder().encode(text), {
    headers: { path: encodePathHeader(path) },
  });
}

function downloadInBrowser(file: Blob, fileName: string): void {
  const url = URL.createObjectURL(file);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.click();
  URL.revokeObjectURL(url);
}
