/** The two tab pages of the main screen. */
export type ActiveTab = "records" | "settings";

interface MainToolbarProps {
  activeTab: ActiveTab;
  recordCount: number;
  sessionEmail: string;
  onSelectTab: (tab: ActiveTab) => void;
  onOpenSupport: () => void;
  onSignOut: () => void;
}

export function MainToolbar(props: MainToolbarProps) {
  const { activeTab, recordCount, sessionEmail, onSelectTab, onOpenSupport, onSignOut } = props;
  return (
    <header className="app-toolbar">
      <div className="top-tabs">
        <button
          type="button"
          className={activeTab === "records" ? "active" : undefined}
          onClick={() => onSelectTab("records")}
        >
          Kayit ve Liste
        </button>
        <button
          type="button"
          className={activeTab === "settings" ? "active" : undefined}
          onClick={() => onSelectTab("settings")}
        >
          Firma Ayarlari
        </button>
      </div>
      <div className="toolbar-support">
        <button type="button" className="secondary-button compact-button" onClick={onOpenSupport}>
          Destek
        </button>
      </div>
      <div className="access-status">
        <span className="portfolio-count">{recordCount} ilan kayitli</span>
        <span>{sessionEmail}</span>
        <button type="button" onClick={onSignOut}>
          Cikis
        </button>
      </div>
    </header>
  );
}
