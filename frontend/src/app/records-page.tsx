import type { AppState } from "./use-app-state";

interface RecordsPageProps {
  state: AppState;
}

/** The records tab: the record form beside the portfolio list. */
export function RecordsPage(_props: RecordsPageProps) {
  return (
    <main className="workspace-grid">
      <section className="panel form-panel" />
      <section className="panel listing-panel" />
    </main>
  );
}
