import { afterEach, describe, expect, it, vi } from "vitest";

import { readPictureFiles } from "./read-picture-files";

afterEach(() => vi.restoreAllMocks());

describe("readPictureFiles", () => {
  it("fails with the file's name when its start cannot be read", async () => {
    vi.spyOn(FileReader.prototype, "readAsArrayBuffer").mockImplementation(function (
      this: FileReader,
    ) {
      queueMicrotask(() => this.onerror?.(new ProgressEvent("error") as ProgressEvent<FileReader>));
    });
    const file = new File(["\x89PNG"], "salon.png", { type: "image/png" });
    await expect(readPictureFiles([file])).rejects.toThrow("salon.png okunamadi.");
  });
});
