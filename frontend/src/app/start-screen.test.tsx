import { render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";

import { storeSignedInUser } from "../testing/signed-in";
import { StartScreen } from "./start-screen";

const markerName = "__VITROVA_WEB_STORAGE_UNREADABLE__";
const heading = "Kayitli bilgiler okunamadi";

afterEach(() => {
  delete (globalThis as Record<string, unknown>)[markerName];
});

function storedEntries(): Record<string, string | null> {
  return Object.fromEntries(
    Array.from({ length: localStorage.length }, (_, index) => {
      const key = localStorage.key(index)!;
      return [key, localStorage.getItem(key)];
    }),
  );
}

describe("the start screen", () => {
  it.each([
    [
      "the shell found its storage folder unreadable",
      () => {
        Object.defineProperty(globalThis, markerName, {
          value: { folder: "/home/danisman/.local/share/com.talvik.vitrova/webview" },
          configurable: true,
        });
      },
      "/home/danisman/.local/share/com.talvik.vitrova/webview",
    ],
    [
      "local storage cannot be reached",
      () => {
        vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
          throw new DOMException("The operation is insecure.", "SecurityError");
        });
      },
      null,
    ],
  ])("when %s, says so and neither reads nor writes storage", async (_why, arrange, folder) => {
    storeSignedInUser();
    const before = storedEntries();
    arrange();
    const read = vi.spyOn(Storage.prototype, "getItem");
    const written = vi.spyOn(Storage.prototype, "setItem");
    const removed = vi.spyOn(Storage.prototype, "removeItem");

    render(<StartScreen />);

    expect((await screen.findByRole("alert")).textContent).toContain(heading);
    if (folder) expect(screen.getByText(folder).tagName).toBe("CODE");
    else expect(screen.queryByText(/Klasor:/)).toBeNull();
    expect(screen.queryByText("Kullanici Olustur")).toBeNull();
    // Past the effects a started application would have run.
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(read).not.toHaveBeenCalled();
    expect(written).not.toHaveBeenCalled();
    expect(removed).not.toHaveBeenCalled();
    vi.restoreAllMocks();
    expect(storedEntries()).toEqual(before);
  });

  it("starts the application when storage reads", async () => {
    render(<StartScreen />);

    expect(await screen.findByText("Kullanici Olustur")).toBeTruthy();
    expect(screen.queryByText(heading)).toBeNull();
  });
});
