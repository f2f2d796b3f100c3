import type { AppState } from "./use-app-state";

interface SettingsPageProps {
  state: AppState;
}

/** The settings tab: company settings beside the listing import. */
export function SettingsPage(_props: SettingsPageProps) {
  return (
    <main className="settings-grid">
      <section className="panel settings-panel" />
      <section className="panel import-panel" />
    </main>
  );
}
