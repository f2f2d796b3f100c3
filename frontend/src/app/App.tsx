import { useCallback, useState } from "react";

import { AccessScreen } from "../account/access-screen";
import { useAccessGate } from "../account/use-access-gate";
import { useDocumentRequests } from "../documents/use-document-requests";
import { useRecordForm } from "../form/use-record-form";
import { useImporter } from "../importer/use-importer";
import { usePortfolio } from "../portfolio/use-portfolio";
import { useOwnerDirectory } from "../owners/use-owner-directory";
import type { PropertyRecord } from "../records/property-record";
import { useRecordMirror, useRecordOwner } from "../records/use-record-owner";
import { SupportDialog } from "../settings/support-dialog";
import { DialogBoundary, TabPageBoundary } from "../ui/render-fault-boundary";
import { useCompanySettings } from "../settings/use-company-settings";
import { useSharedWorkspace } from "../workspace/use-shared-workspace";
import { MainDialogs } from "./main-dialogs";
import type { ActiveTab } from "./main-toolbar";
import { MainToolbar } from "./main-toolbar";
import { RecordsPage } from "./records-page";
import { SettingsPage } from "./settings-page";
import { useRecordsOnStart } from "./use-records-on-start";

/**
 * The stateful root: it holds what several areas share (the records, the start-up load, the notice
 * line, the tab) and composes the area hooks and pages; it holds no rules of its own.
 */
export function App() {
  const [recordList, setRecordList] = useState<PropertyRecord[]>([]);
  const [loading, setLoading] = useState(true);
  const [notice, setNotice] = useState<string | null>(null);
  const [activeTab, setActiveTab] = useState<ActiveTab>("records");
  const showRecords = useCallback(() => setActiveTab("records"), []);
  // In this order: the first rendering reads web storage as settings, owners, account, session, and
  // the effects store settings, owners and the workspace session before the records are loaded.
  const settings = useCompanySettings();
  const owners = useOwnerDirectory({ recordList });
  const access = useAccessGate({ onSignedOut: showRecords });
  const { companySettings } = settings;
  // Every change of the records goes through their one owner: workspace mirror, store, list.
  const recordOwner = useRecordOwner(setRecordList);
  const { records } = recordOwner;
  const shared = { recordList, records, setNotice };
  const { sessionEmail } = access;
  const workspace = useSharedWorkspace({ ...shared, companySettings, sessionEmail });
  useRecordMirror(recordOwner, workspace.mirror);
  useRecordsOnStart({ records, setNotice, setLoading });
  const form = useRecordForm(shared);
  const { editingId, resetForm } = form;
  const portfolio = usePortfolio({ ...shared, editingId, resetForm });
  const documents = useDocumentRequests({ ...shared, companySettings });
  const importer = useImporter({ ...shared, setDraft: form.setDraft, showRecords });

  if (!sessionEmail) {
    return (
      <div className="app-shell access-shell">
        <AccessScreen
          mode={access.mode}
          accountEmail={access.account?.email ?? ""}
          values={access.values}
          accessError={access.accessError}
          onFieldChange={access.updateField}
          onSubmit={access.submit}
          onOpenSupport={settings.openSupport}
          onToggleReset={access.toggleResetMode}
        />
        {settings.supportOpen && (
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
        activeTab={activeTab}
        recordCount={recordList.length}
        sessionEmail={sessionEmail}
        onSelectTab={setActiveTab}
        onOpenSupport={settings.openSupport}
        onSignOut={access.signOut}
      />
      {/* Each tab page has a boundary of its own. The records tab stays mounted, out of sight, while
          the settings show: building a large list's cards again is what the user waited for. */}
      <TabPageBoundary hidden={activeTab !== "records"} onBack={showRecords}>
        <RecordsPage
          hidden={activeTab !== "records"}
          loading={loading}
          hasRecords={recordList.length > 0}
          notice={notice}
          pdfNotice={documents.pdfNotice}
          form={form}
          portfolio={portfolio}
          documents={documents}
        />
      </TabPageBoundary>
      {activeTab === "settings" && (
        <TabPageBoundary onBack={showRecords}>
          <SettingsPage
            loading={loading}
            recordCount={recordList.length}
            sessionEmail={sessionEmail}
            settings={settings}
            onOpenOwners={owners.open}
            importer={importer}
            workspace={workspace}
          />
        </TabPageBoundary>
      )}
      <MainDialogs
        settings={settings}
        owners={owners}
        portfolio={portfolio}
        documents={documents}
      />
    </div>
  );
}
