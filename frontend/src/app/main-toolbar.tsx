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

interface TabButtonProps {
  tab: ActiveTab;
  activeTab: ActiveTab;
  onSelectTab: (tab: ActiveTab) => void;
  children: string;
}

function TabButton({ tab, activeTab, onSelectTab, children }: TabButtonProps) {
  const current = tab === activeTab;
  return (
    <button
      type="button"
      className={current ? "active" : undefined}
      aria-current={current ? "page" : undefined}
      onClick={() => onSelectTab(tab)}
    >
      {children}
    </button>
  );
}

export function MainToolbar(props: MainToolbarProps) {
  const { activeTab, recordCount, sessionEmail, onSelectTab, onOpenSupport, onSignOut } = props;
  return (
    <header className="app-toolbar">
      {/* The tabs are plain buttons that change the page, moved between with Tab as any button (the
          keys are fixed), so the one showing is marked as the current page rather than as a tab
          selected in a tab list that the arrow keys would walk. */}
      <div className="top-tabs">
        <TabButton tab="records" activeTab={activeTab} onSelectTab={onSelectTab}>
          Kayit ve Liste
        </TabButton>
        <TabButton tab="settings" activeTab={activeTab} onSelectTab={onSelectTab}>
          Firma Ayarlari
        </TabButton>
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
