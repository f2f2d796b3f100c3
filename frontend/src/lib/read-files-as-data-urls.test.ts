import { afterEach, describe, expect, it, vi } from "vitest";

import { readFilesAsDataUrls } from "./read-files-as-data-urls";

/** A file reader whose reads finish only when the test says so, each with success or failure. */
class ControlledReader {
  static pending = new Map<string, ControlledReader>();
  result: string | null = null;
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;

  readAsDataURL(file: File) {
    ControlledReader.pending.set(file.name, this);
  }

  static finish(name: string, outcome: "ok" | "fail") {
    const reader = ControlledReader.pending.get(name);
    if (!reader) throw new Error(`no read of ${name}`);
    if (outcome === "ok") {
      reader.result = `data:image/png;base64,${btoa(name)}`;
      reader.onload?.();
    } else {
      reader.onerror?.();
    }
  }
}

function file(name: string): File {
  return new File(["x"], name, { type: "image/png" });
}

afterEach(() => {
  ControlledReader.pending.clear();
  vi.unstubAllGlobals();
});

describe("readFilesAsDataUrls", () => {
  it("gives nothing for no files", async () => {
    await expect(readFilesAsDataUrls(undefined)).resolves.toEqual([]);
    await expect(readFilesAsDataUrls([])).resolves.toEqual([]);
  });

  it("keeps the input order when the reads finish in another order", async () => {
    vi.stubGlobal("FileReader", ControlledReader);
    const result = readFilesAsDataUrls([file("a.png"), file("b.png"), file("c.png")]);
    // Every read starts at once, before any finishes.
    expect([...ControlledReader.pending.keys()]).toEqual(["a.png", "b.png", "c.png"]);
    ControlledReader.finish("c.png", "ok");
    ControlledReader.finish("a.png", "ok");
    ControlledReader.finish("b.png", "ok");
    await expect(result).resolves.toEqual(
      ["a.png", "b.png", "c.png"].map((name) => `data:image/png;base64,${btoa(name)}`),
    );
  });

  it("fails with the name of the file whose read fails first", async () => {
    vi.stubGlobal("FileReader", ControlledReader);
    const result = readFilesAsDataUrls([file("a.png"), file("b.png"), file("c.png")]);
    ControlledReader.finish("a.png", "ok");
    ControlledReader.finish("c.png", "fail");
    ControlledReader.finish("b.png", "fail");
    await expect(result).rejects.toThrow("c.png okunamadi.");
  });

  it("reads real files with the web view's reader", async () => {
    const [url] = await readFilesAsDataUrls([new File(["hi"], "a.txt", { type: "text/plain" })]);
    expect(url).toBe("data:text/plain;base64,aGk=");
  });
});
