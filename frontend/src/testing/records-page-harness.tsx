import { render } from "@testing-library/react";
import { useState } from "react";

import { MainDialogs } from "../app/main-dialogs";
import type { DocumentActions } from "../app/records-page";
import { RecordsPage } from "../app/records-page";
import { useDocumentRequests } from "../documents/use-document-requests";
import { useRecordForm } from "../form/use-record-form";
import { useOwnerDirectory } from "../owners/use-owner-directory";
import { usePortfolio } from "../portfolio/use-portfolio";
import type { PropertyRecord } from "../records/property-record";
import { useRecordMirror, useRecordOwner } from "../records/use-record-owner";
import { useCompanySettings } from "../settings/use-company-settings";
import { useSharedWorkspace } from "../workspace/use-shared-workspace";

export type { DocumentActions };

export interface RecordsPageHarnessOptions {
  records?: PropertyRecord[];
  /** Replaces the list's document buttons' handlers; the dialogs keep the real ones. */
  documents?: DocumentActions;
}

/**
 * Renders the records tab and the dialogs on the real area hooks, the start-up load finished on
 * `records`, the shared workspace session read from web storage as at a start. `state()` gives the
 * records, the notice line and what each area's hook gave, of the last rendering.
 */
export function renderRecordsPage({ records = [], documents }: RecordsPageHarnessOptions = {}) {
  let latest: ReturnType<typeof useRecordsPageAreas> | null = null;

  function useRecordsPageAreas() {
    const [recordList, setRecordList] = useState(records);
    const [notice, setNotice] = useState<string | null>(null);
    const recordOwner = useRecordOwner(setRecordList);
    const shared = { recordList, records: recordOwner.records, setNotice };
    const settings = useCompanySettings();
    const owners = useOwnerDirectory({ recordList });
    const { companySettings } = settings;
    const { mirror } = useSharedWorkspace({ ...shared, companySettings, sessionEmail: "" });
    useRecordMirror(recordOwner, mirror);
    const form = useRecordForm(shared);
    const { editingId, resetForm } = form;
    const portfolio = usePortfolio({ ...shared, editingId, resetForm });
    const documentRequests = useDocumentRequests({ ...shared, companySettings });
    const areas = { settings, owners, form, portfolio, documents: documentRequests };
    return {
      ...shared,
      setRecordList,
      notice,
      companySettings,
      ...form,
      ...portfolio,
      ...documentRequests,
      areas,
    };
  }

  function Harness() {
    const state = useRecordsPageAreas();
    latest = state;
    const { settings, owners, form, portfolio, documents: documentRequests } = state.areas;
    return (
      <>
        <RecordsPage
          loading={false}
          hasRecords={state.recordList.length > 0}
          notice={state.notice}
          pdfNotice={documentRequests.pdfNotice}
          form={form}
          portfolio={portfolio}
          documents={documents ?? documentRequests}
        />
        <MainDialogs
          settings={settings}
          owners={owners}
          portfolio={portfolio}
          documents={documentRequests}
        />
      </>
    );
  }

  const view = render(<Harness />);
  const last = () => {
    if (!latest) throw new Error("not rendered");
    return latest;
  };
  return { ...view, state: last, portfolio: () => last().areas.portfolio };
}
