import { signOut } from "../account/user-account";
import { useRecordForm } from "../form/use-record-form";
import { usePortfolio } from "../portfolio/use-portfolio";
import { MainDialogs } from "./main-dialogs";
import { MainToolbar } from "./main-toolbar";
import { RecordsPage } from "./records-page";
import { SettingsPage } from "./settings-page";
import { useAppEffects } from "./use-app-effects";
import { useAppState } from "./use-app-state";

/** The stateful root: it composes the area hooks and panels and holds no rules of its own. */
export function App() {
  const state = useAppState();
  useAppEffects(state);
  const recordForm = useRecordForm(state);
  const portfolio = usePortfolio(state, recordForm);

  if (!state.sessionEmail) {
    return <div className="app-shell access-shell" />;
  }

  return (
    <div className="app-shell">
      <MainToolbar
        activeTab={state.activeTab}
        recordCount={state.recordList.length}
        sessionEmail={state.sessionEmail}
        onSelectTab={state.setActiveTab}
        onOpenSupport={() => state.setSupportOpen(true)}
        onSignOut={() => {
          signOut();
          state.setSessionEmail("");
          state.setActiveTab("records");
        }}
      />
      {state.activeTab === "records" ? (
        <RecordsPage state={state} recordForm={recordForm} portfolio={portfolio} />
      ) : (
        <SettingsPage state={state} />
      )}
      <MainDialogs state={state} portfolio={portfolio} />
    </div>
  );
}
