import { act, fireEvent, render, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { describe, expect, it } from "vitest";

import { AccessScreen } from "../account/access-screen";
import { notPictureNotice } from "../lib/read-picture-files";
import { defaultSettings } from "../records/company-settings";
import { SettingsPanel } from "../settings/settings-panel";
import { renderRecordsPage } from "../testing/records-page-harness";
import { SharedApiBlock } from "../workspace/shared-api-block";

const none = () => {};

const accessScreen = (accessError: string) => (
  <AccessScreen
    mode="sign-in"
    accountEmail="danisman@ornek.com"
    values={{
      newAccountEmail: "",
      newAccountPassword: "",
      loginEmail: "",
      loginPassword: "",
      resetCodeInput: "",
      newPassword: "",
    }}
    accessError={accessError}
    onFieldChange={none}
    onSubmit={none}
    onOpenSupport={none}
    onToggleReset={none}
  />
);

const workspaceBlock = (apiNotice: string | null) => (
  <SharedApiBlock
    sessionEmail="danisman@ornek.com"
    apiPassword=""
    apiNotice={apiNotice}
    session={null}
    recordCount={0}
    loading={false}
    onPasswordChange={none}
    onConnect={none}
    onSendAll={none}
    onFetchAll={none}
    onDisconnect={none}
    userAdmin={null}
  />
);

const settingsPanel = ({ settingsKept = true, logoNotice = null as string | null }) => (
  <SettingsPanel
    settings={defaultSettings()}
    settingsKept={settingsKept}
    logoNotice={logoNotice}
    onFieldChange={none}
    onLogoFile={none}
    onRemoveLogo={none}
    onOpenOwners={none}
    onOpenQrSettings={none}
  />
);

/** A notice line drawn without its notice and then with it: the region, its role and the text. */
const lines: [string, () => ReactElement, () => ReactElement, "alert" | "status", string][] = [
  [
    "the access screen's error line",
    () => accessScreen(""),
    () => accessScreen("E-posta veya sifre hatali."),
    "alert",
    "E-posta veya sifre hatali.",
  ],
  [
    "the workspace notice",
    () => workspaceBlock(null),
    () => workspaceBlock("Kayitlar ortak API veritabanina gonderiliyor..."),
    "status",
    "Kayitlar ortak API veritabanina gonderiliyor...",
  ],
  [
    "the storage notice",
    () => settingsPanel({}),
    () => settingsPanel({ settingsKept: false }),
    "alert",
    "Ayarlar kaydedilemedi: tarayici depolama alani dolu.",
  ],
  [
    "the logo notice",
    () => settingsPanel({}),
    () => settingsPanel({ logoNotice: notPictureNotice(["logo.jpg"]) }),
    "alert",
    notPictureNotice(["logo.jpg"]),
  ],
];

describe("notice lines", () => {
  it.each(lines)(
    "%s is put into a live region that was there before it",
    (_, empty, shown, role, text) => {
      const view = render(empty());
      const before = screen.getAllByRole(role);
      expect(before.map((region) => region.textContent)).toEqual(before.map(() => ""));

      view.rerender(shown());
      const holding = screen.getAllByRole(role).filter((region) => region.textContent === text);
      expect(holding).toHaveLength(1);
      expect(before).toContain(holding[0]);
      expect(holding[0]!.firstElementChild?.classList.contains("notice-card")).toBe(true);
    },
  );

  it("puts the record panel's notice and the check's messages into alert regions", () => {
    const page = renderRecordsPage();
    const form = document.querySelector<HTMLFormElement>(".property-form")!;
    const regions = [...form.parentElement!.querySelectorAll(":scope > [role=alert]")];
    expect(regions.map((region) => region.textContent)).toEqual(["", "", ""]);

    act(() => page.state().setNotice("Bu ilan no ile kayit zaten var."));
    act(() => page.state().setDraftField("price", "yok"));
    fireEvent.submit(form);

    expect(regions.map((region) => region.textContent)).toEqual([
      "Bu ilan no ile kayit zaten var.",
      "",
      "Ilan no zorunlu.Baslik zorunlu.Fiyat sayisal bir deger icermeli.",
    ]);
  });
});
