/** What the desktop shell puts on the page when its probe of the web view's storage failed. */
interface StorageMarker {
  __VITROVA_WEB_STORAGE_UNREADABLE__?: { folder?: unknown };
}

export type WebStorageCheck = { readable: true } | { readable: false; folder: string };

/**
 * Whether the stored values can be read: not when the shell found its storage folder unreadable
 * (it then runs on a storage that keeps nothing, so that the files stay as they are), nor when the
 * page cannot reach local storage at all.
 */
export function checkWebStorage(): WebStorageCheck {
  const marker = (globalThis as StorageMarker).__VITROVA_WEB_STORAGE_UNREADABLE__;
  if (marker) {
    return { readable: false, folder: typeof marker.folder === "string" ? marker.folder : "" };
  }
  try {
    globalThis.localStorage.getItem("");
    return { readable: true };
  } catch {
    return { readable: false, folder: "" };
  }
}
