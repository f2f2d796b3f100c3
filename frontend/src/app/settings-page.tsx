import { ImportPanel } from "../importer/import-panel";
import type { Importer } from "../importer/use-importer";
import type { OwnerDirectoryHandlers } from "../owners/use-owner-directory";
import { SettingsPanel } from "../settings/settings-panel";
import type { CompanySettingsHandlers } from "../settings/use-company-settings";
import { ApiUserAdminBlock } from "../workspace/api-user-admin-block";
import { SharedApiBlock } from "../workspace/shared-api-block";
import type { SharedWorkspace } from "../workspace/use-shared-workspace";
import type { AppState } from "./use-app-state";

interface SettingsPageProps {
  state: AppState;
  settings: CompanySettingsHandlers;
  owners: OwnerDirectoryHandlers;
  importer: Importer;
  workspace: SharedWorkspace;
}

/** The settings tab: company settings beside the listing import. */
export function SettingsPage({ state, settings, owners, importer, workspace }: SettingsPageProps) {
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
        <SharedApiBlock
          sessionEmail={state.sessionEmail}
          apiPassword={state.apiPassword}
          apiNotice={state.apiNotice}
          session={state.apiSession}
          recordCount={state.recordList.length}
          loading={state.loading}
          onPasswordChange={workspace.changeApiPassword}
          onConnect={() => void workspace.connectApi()}
          onSendAll={() => void workspace.sendAllRecords()}
          onFetchAll={() => void workspace.fetchAllRecords()}
          onDisconnect={() => void workspace.disconnectApi()}
          userAdmin={
            <ApiUserAdminBlock
              users={state.apiUsers}
              loading={state.apiUsersLoading}
              onReload={() => void workspace.loadApiUsers()}
              onRoleChange={(userId, role) => void workspace.setApiUserRole(userId, role)}
            />
          }
        />
      </SettingsPanel>
      <ImportPanel
        loading={state.loading}
        importUrl={state.importUrl}
        importNotice={state.importNotice}
        importBusy={state.importBusy}
        bulkBusy={state.bulkBusy}
        candidates={state.importCandidates}
        previews={state.importPreviews}
        onUrlChange={importer.changeUrl}
        onImportSingle={(event) => void importer.importSingleListing(event)}
        onSearchLinks={() => void importer.searchListingLinks()}
        onSelectAll={importer.selectAllCandidates}
        onClearAll={importer.clearAllCandidates}
        onToggleCandidate={importer.toggleCandidate}
        onBuildPreviews={() => void importer.buildImportPreviews()}
        onSavePreviews={() => void importer.saveImportPreviews()}
        onClearPreviews={importer.clearPreviews}
      />
    </main>
  );
}
