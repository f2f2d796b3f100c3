import { AccessScreen } from "../account/access-screen";
import { useAccessGate } from "../account/use-access-gate";
import { useDocumentRequests } from "../documents/use-document-requests";
import { useRecordForm } from "../form/use-record-form";
import { useImporter } from "../importer/use-importer";
import { usePortfolio } from "../portfolio/use-portfolio";
import { useOwnerDirectory } from "../owners/use-owner-directory";
import { SupportDialog } from "../settings/support-dialog";
import { DialogBoundary, TabPageBoundary } from "../ui/render-fault-boundary";
import { useCompanySettings } from "../settings/use-company-settings";
import { useSharedWorkspace } from "../workspace/use-shared-workspace";
import { MainDialogs } from "./main-dialogs";
import { MainToolbar } from "./main-toolbar";
import { RecordsPage } from "./records-page";
import { SettingsPage } from "./settings-page";
import { useAppEffects } from "./use-app-effects";
import { useAppState } from "./use-app-state";

/** The stateful root: it composes the area hooks and panels and holds no rules of its own. */
export function App() {
  const state = useAppState();
  const settings = useCompanySettings(state);
  useAppEffects(state, { onSettingsSaved: settings.reportSettingsSaved });
  const access = useAccessGate(state);
  const owners = useOwnerDirectory(state);
  const recordForm = useRecordForm(state);
  const portfolio = usePortfolio(state, recordForm);
  const documents = useDocumentRequests(state);
  const workspace = useSharedWorkspace(state);
  const importer = useImporter(state);
  const showRecords = () => state.setActiveTab("records");

  if (!state.sessionEmail) {
    return (
      <div className="app-shell access-shell">
        <AccessScreen
          mode={access.mode}
          accountEmail={state.account?.email ?? ""}
          values={access.values}
          accessError={state.accessError}
          onFieldChange={access.updateField}
          onSubmit={access.submit}
          onOpenSupport={settings.openSupport}
          onToggleReset={access.toggleResetMode}
        />
        {state.supportOpen && (
          <DialogBoundary onClose={settings.closeSupport}>
            <SupportDialog onClose={settings.closeSupport} />
          </DialogBoundary>
        )}
      </div>
    );
  }

  return (
    <div className="app-shell">
      <MainToolbar
        activeTab={state.activeTab}
        recordCount={state.recordList.length}
        sessionEmail={state.sessionEmail}
        onSelectTab={state.setActiveTab}
        onOpenSupport={() => state.setSupportOpen(true)}
        onSignOut={access.signOut}
      />
      {/* Each tab page has a boundary of its own. The records tab stays mounted, out of sight, while
          the settings show: building a large list's cards again is what the user waited for. */}
      <TabPageBoundary hidden={state.activeTab !== "records"} onBack={showRecords}>
        <RecordsPage
          hidden={state.activeTab !== "records"}
          state={state}
          recordForm={recordForm}
          portfolio={portfolio}
          documents={documents}
        />
      </TabPageBoundary>
      {state.activeTab === "settings" && (
        <TabPageBoundary onBack={showRecords}>
          <SettingsPage
            state={state}
            settings={settings}
            owners={owners}
            importer={importer}
            workspace={workspace}
          />
        </TabPageBoundary>
      )}
      <MainDialogs
        state={state}
        settings={settings}
        owners={owners}
        portfolio={portfolio}
        documents={documents}
      />
    </div>
  );
}
