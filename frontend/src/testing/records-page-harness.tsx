import { render } from "@testing-library/react";
import { useEffect } from "react";

import { MainDialogs } from "../app/main-dialogs";
import type { DocumentActions } from "../app/records-page";
import { RecordsPage } from "../app/records-page";
import type { AppState } from "../app/use-app-state";
import { useAppState } from "../app/use-app-state";
import { useDocumentRequests } from "../documents/use-document-requests";
import { useRecordForm } from "../form/use-record-form";
import { useOwnerDirectory } from "../owners/use-owner-directory";
import type { Portfolio } from "../portfolio/use-portfolio";
import { usePortfolio } from "../portfolio/use-portfolio";
import type { PropertyRecord } from "../records/property-record";
import { useCompanySettings } from "../settings/use-company-settings";
import { useApiSessionStorage } from "../workspace/use-api-session-storage";

export interface RecordsPageHarnessOptions {
  records?: PropertyRecord[];
  /** Replaces the list's document buttons' handlers; the dialogs keep the real ones. */
  documents?: DocumentActions;
}

/**
 * Renders the records tab and the dialogs on the root component's real state and hooks, with the
 * start-up load already finished on `records`. `state()` and `portfolio()` give those of the last
 * rendering.
 */
export function renderRecordsPage({ records = [], documents }: RecordsPageHarnessOptions = {}) {
  let latest: { state: AppState; portfolio: Portfolio } | null = null;

  function Harness() {
    const state = useAppState();
    const recordForm = useRecordForm(state);
    const portfolio = usePortfolio(state, recordForm);
    const settings = useCompanySettings(state);
    const owners = useOwnerDirectory(state);
    const documentRequests = useDocumentRequests(state);
    useApiSessionStorage(state);
    latest = { state, portfolio };
    const { setRecordList, setLoading } = state;
    useEffect(() => {
      setRecordList(records);
      setLoading(false);
    }, [setRecordList, setLoading]);
    return (
      <>
        <RecordsPage
          state={state}
          recordForm={recordForm}
          portfolio={portfolio}
          documents={documents ?? documentRequests}
        />
        <MainDialogs
          state={state}
          settings={settings}
          owners={owners}
          portfolio={portfolio}
          documents={documentRequests}
        />
      </>
    );
  }

  const view = render(<Harness />);
  return {
    ...view,
    state(): AppState {
      if (!latest) throw new Error("not rendered");
      return latest.state;
    },
    portfolio(): Portfolio {
      if (!latest) throw new Error("not rendered");
      return latest.portfolio;
    },
  };
}
