import type { OwnerDirectoryHandlers } from "../owners/use-owner-directory";
import { SettingsPanel } from "../settings/settings-panel";
import type { CompanySettingsHandlers } from "../settings/use-company-settings";
import type { AppState } from "./use-app-state";

interface SettingsPageProps {
  state: AppState;
  settings: CompanySettingsHandlers;
  owners: OwnerDirectoryHandlers;
}

/** The settings tab: company settings beside the listing import. */
export function SettingsPage({ state, settings, owners }: SettingsPageProps) {
  return (
    <main className="settings-grid">
      <SettingsPanel
        settings={state.companySettings}
        settingsKept={settings.settingsKept}
        onFieldChange={settings.setField}
        onLogoFile={(event) => void settings.setLogoFromFile(event)}
        onRemoveLogo={settings.removeLogo}
        onOpenOwners={owners.open}
        onOpenQrSettings={settings.openQrSettings}
      >
        {/* The shared workspace blocks follow the logo preview here. */}
      </SettingsPanel>
      <section className="panel import-panel" />
    </main>
  );
}
