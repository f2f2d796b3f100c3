import { ImportPanel } from "../importer/import-panel";
import type { Importer } from "../importer/use-importer";
import { SettingsPanel } from "../settings/settings-panel";
import type { CompanySettingsHandlers } from "../settings/use-company-settings";
import { ApiUserAdminBlock } from "../workspace/api-user-admin-block";
import { SharedApiBlock } from "../workspace/shared-api-block";
import type { SharedWorkspace } from "../workspace/use-shared-workspace";

interface SettingsPageProps {
  /** The start-up load is under way. */
  loading: boolean;
  recordCount: number;
  sessionEmail: string;
  settings: CompanySettingsHandlers;
  onOpenOwners: () => void;
  importer: Importer;
  workspace: SharedWorkspace;
}

/** The settings tab: company settings beside the listing import. */
export function SettingsPage(props: SettingsPageProps) {
  const { loading, settings, importer, workspace } = props;
  return (
    <main className="settings-grid">
      <SettingsPanel
        settings={settings.companySettings}
        settingsKept={settings.settingsKept}
        logoNotice={settings.logoNotice}
        onFieldChange={settings.setField}
        onLogoFile={(event) => void settings.setLogoFromFile(event)}
        onRemoveLogo={settings.removeLogo}
        onOpenOwners={props.onOpenOwners}
        onOpenQrSettings={settings.openQrSettings}
      >
        <SharedApiBlock
          sessionEmail={props.sessionEmail}
          apiPassword={workspace.apiPassword}
          apiNotice={workspace.apiNotice}
          session={workspace.apiSession}
          recordCount={props.recordCount}
          loading={loading}
          onPasswordChange={workspace.changeApiPassword}
          onConnect={() => void workspace.connectApi()}
          onSendAll={() => void workspace.sendAllRecords()}
          onFetchAll={() => void workspace.fetchAllRecords()}
          onDisconnect={() => void workspace.disconnectApi()}
          userAdmin={
            <ApiUserAdminBlock
              users={workspace.apiUsers}
              loading={workspace.apiUsersLoading}
              onReload={() => void workspace.loadApiUsers()}
              onRoleChange={(userId, role) => void workspace.setApiUserRole(userId, role)}
            />
          }
        />
      </SettingsPanel>
      <ImportPanel loading={loading} importer={importer} />
    </main>
  );
}
