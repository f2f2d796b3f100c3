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
  workspace: SharedWorkspace;
}

/** The settings tab: company settings beside the listing import. */
export function SettingsPage({ state, settings, owners, workspace }: SettingsPageProps) {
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
      <section className="panel import-panel" />
    </main>
  );
}
