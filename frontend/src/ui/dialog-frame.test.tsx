import { fireEvent, render, screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useId, useState } from "react";
import { describe, expect, it } from "vitest";

import { DialogFrame } from "./dialog-frame";

function TitledDialog({ title, onClose }: { title: string; onClose: () => void }) {
  const titleId = useId();
  return (
    <DialogFrame
      frameClass="pdf-customer-modal"
      contentClass="box"
      titleId={titleId}
      onClose={onClose}
    >
      <h3 id={titleId}>{title}</h3>
      <input aria-label={`${title} alani`} />
    </DialogFrame>
  );
}

/**
 * A page shaped as the application's: a toolbar, a tab page that stays mounted out of sight while
 * the other shows, and dialogs drawn after them. The toolbar's first button opens the first dialog;
 * the other two stand for what a running task may show while a dialog is open.
 */
function Page() {
  const [open, setOpen] = useState(false);
  const [upperOpen, setUpperOpen] = useState(false);
  const [settings, setSettings] = useState(false);
  return (
    <div className="app-shell">
      <header>
        <button type="button" onClick={() => setOpen(true)}>
          Destek
        </button>
        <button type="button" onClick={() => setSettings(true)}>
          Ayarlar
        </button>
        <button type="button" onClick={() => setUpperOpen(true)}>
          Onizleme
        </button>
      </header>
      <main data-testid="records" hidden={settings} inert={settings}>
        <button type="button">Duzenle</button>
      </main>
      {settings && <main data-testid="settings" />}
      {open && <TitledDialog title="Destek" onClose={() => setOpen(false)} />}
      {upperOpen && <TitledDialog title="Ust" onClose={() => setUpperOpen(false)} />}
    </div>
  );
}

const inert = (element: Element) => element.hasAttribute("inert");

describe("the common dialog frame", () => {
  it("is named by its title, takes the focus, makes the rest inert and gives all back on closing", async () => {
    render(<Page />);
    const opener = screen.getByRole("button", { name: "Destek" });
    await userEvent.click(opener);

    const dialog = screen.getByRole("dialog", { name: "Destek" });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(document.activeElement).toBe(screen.getByRole("button", { name: "Kapat" }));
    expect([
      inert(opener.parentElement!),
      inert(screen.getByTestId("records")),
      inert(dialog),
    ]).toEqual([true, true, false]);

    await userEvent.click(screen.getByRole("button", { name: "Kapat" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.activeElement).toBe(opener);
    expect([inert(opener.parentElement!), inert(screen.getByTestId("records"))]).toEqual([
      false,
      false,
    ]);
  });

  it("makes a page shown while it is open inert too, and leaves a page out of sight inert after it", async () => {
    render(<Page />);
    await userEvent.click(screen.getByRole("button", { name: "Destek" }));
    fireEvent.click(screen.getByRole("button", { name: "Ayarlar", hidden: true }));

    const [records, settings] = [screen.getByTestId("records"), screen.getByTestId("settings")];
    expect([inert(records), inert(settings)]).toEqual([true, true]);

    await userEvent.click(screen.getByRole("button", { name: "Kapat" }));
    expect([inert(records), inert(settings)]).toEqual([true, false]);
  });

  it("leaves a dialog drawn above it alone, and is inert below that one until it closes", async () => {
    render(<Page />);
    await userEvent.click(screen.getByRole("button", { name: "Destek" }));
    const lower = screen.getByRole("dialog", { name: "Destek" });
    fireEvent.click(screen.getByRole("button", { name: "Onizleme", hidden: true }));

    const upper = screen.getByRole("dialog", { name: "Ust" });
    expect([inert(lower), inert(upper)]).toEqual([true, false]);
    expect(upper.contains(document.activeElement)).toBe(true);

    await userEvent.click(upper.querySelector(".close-button")!);
    expect(inert(lower)).toBe(false);
    expect(lower.contains(document.activeElement)).toBe(true);
  });
});
