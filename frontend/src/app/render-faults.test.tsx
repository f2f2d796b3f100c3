import { render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { beforeEach, describe, expect, it, vi } from "vitest";

import { recordsStorageKey } from "../records/fallback-records";
import { makeRecord } from "../testing/record-fixtures";
import { storeSignedInUser } from "../testing/signed-in";
import { App } from "./App";

const slow = { timeout: 10_000 };
vi.setConfig({ testTimeout: 30_000 });

/** The parts that fail to draw while their name is in the set. */
const failing = vi.hoisted(() => new Set<string>());

/** The module with its component `name` wrapped so that it throws while `part` is failing. */
async function failingWhenAsked(part: string, module: Record<string, unknown>, name: string) {
  const { createElement } = await import("react");
  const Real = module[name] as Parameters<typeof createElement>[0];
  return {
    ...module,
    [name]: (props: object) => {
      if (failing.has(part)) throw new Error(`${part} cizilemedi`);
      return createElement(Real, props);
    },
  };
}

vi.mock("../settings/support-dialog", async (load) =>
  failingWhenAsked("support", await load<Record<string, unknown>>(), "SupportDialog"),
);
vi.mock("../settings/settings-panel", async (load) =>
  failingWhenAsked("settings", await load<Record<string, unknown>>(), "SettingsPanel"),
);
vi.mock("../portfolio/portfolio-list-panel", async (load) =>
  failingWhenAsked("list", await load<Record<string, unknown>>(), "PortfolioListPanel"),
);

const notice =
  "Bu bolum beklenmeyen bir hata nedeniyle gosterilemedi. Kayitlariniz ve ayarlariniz degismedi.";
const villa = makeRecord({ id: "villa", title: "Deniz manzarali villa" });

let errorLog: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  failing.clear();
  // React reports a caught fault on the console too; what matters here is our own line.
  errorLog = vi.spyOn(console, "error").mockImplementation(() => {});
});

function storedValues(): Record<string, string | null> {
  return Object.fromEntries(
    Array.from({ length: localStorage.length }, (_, index) => {
      const key = localStorage.key(index)!;
      return [key, localStorage.getItem(key)];
    }),
  );
}

async function start() {
  storeSignedInUser();
  localStorage.setItem(recordsStorageKey, JSON.stringify([villa]));
  render(<App />);
  await screen.findByText(villa.title, {}, slow);
}

const press = (name: string) => userEvent.click(screen.getByRole("button", { name }));

describe("a part of the screen that cannot be drawn", () => {
  it.each([
    { part: "support", open: "Destek", back: "Kapat" },
    { part: "settings", open: "Firma Ayarlari", back: "Kayit ve Liste sekmesine don" },
  ])(
    "($part) shows the notice in its place, keeps the rest and goes back by $back",
    async ({ part, open, back }) => {
      await start();
      const before = storedValues();
      failing.add(part);

      await press(open);

      expect(screen.getByText(notice).className).toBe("notice-card danger-notice");
      expect(screen.getByText(notice).parentElement!.getAttribute("role")).toBe("alert");
      expect(screen.getByText("1 ilan kayitli")).toBeTruthy();
      expect(errorLog).toHaveBeenCalledWith(
        "Ekran gosterilemedi:",
        new Error(`${part} cizilemedi`),
      );
      await press(back);
      expect(screen.queryByText(notice)).toBeNull();
      expect(screen.getByText(villa.title)).toBeTruthy();
      expect(screen.getByRole("button", { name: "Kayit ve Liste" }).className).toBe("active");
      expect(storedValues()).toEqual(before);
    },
  );

  it("on the records tab draws it afresh on the way back, and shows the notice again while it fails", async () => {
    await start();
    await userEvent.type(screen.getByLabelText("Baslik"), "Yarim kalan ilan");
    failing.add("list");
    await userEvent.type(screen.getByLabelText("Kayit ara"), "villa");

    expect(await screen.findByText(notice)).toBeTruthy();
    await press("Kayit ve Liste sekmesine don");
    expect(screen.getByText(notice)).toBeTruthy();

    failing.clear();
    await press("Kayit ve Liste sekmesine don");
    expect(screen.getByText(villa.title)).toBeTruthy();
    // The draft typed before the fault is still there.
    expect(screen.getByLabelText<HTMLInputElement>("Baslik").value).toBe("Yarim kalan ilan");
  });
});
