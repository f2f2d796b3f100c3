import type { FormEvent } from "react";

import { ImportCandidateBox } from "./import-candidate-box";
import { ImportPreviewBox } from "./import-preview-box";
import type { ImportCandidate, ImportPreview } from "./import-types";

interface ImportPanelProps {
  /** The start-up load is under way: nothing may be compared with or added to the list yet. */
  loading: boolean;
  importUrl: string;
  importNotice: string | null;
  importBusy: boolean;
  bulkBusy: boolean;
  candidates: ImportCandidate[];
  previews: ImportPreview[];
  onUrlChange: (text: string) => void;
  onImportSingle: (event: FormEvent<HTMLFormElement>) => void;
  onSearchLinks: () => void;
  onSelectAll: () => void;
  onClearAll: () => void;
  onToggleCandidate: (id: string) => void;
  onBuildPreviews: () => void;
  onSavePreviews: () => void;
  onClearPreviews: () => void;
}

/** The listing import, the right column of the settings tab: the address form and the bulk boxes. */
export function ImportPanel(props: ImportPanelProps) {
  const { loading, importUrl, importNotice, importBusy, bulkBusy, candidates, previews } = props;

  return (
    <section className="panel import-panel">
      <div className="panel-heading">
        <div>
          <span className="panel-kicker">Siteden Aktar</span>
          <h2>Ilan kaydi cek</h2>
        </div>
        <p>
          Site adresi verirsen sistem once sitemap kaynagini bulur, XML/JSON/ASHX kaynaklarini da
          ayni alandan tarar.
        </p>
      </div>
      <form className="property-form" onSubmit={props.onImportSingle}>
        <label>
          <span>Ilan / XML / JSON / Sitemap.ashx URL</span>
          <input
            type="text"
            value={importUrl}
            placeholder="Sitenizi https:// ile girin"
            onChange={(event) => props.onUrlChange(event.currentTarget.value)}
          />
        </label>
        {importNotice ? <div className="notice-card">{importNotice}</div> : null}
        <div className="form-actions">
          <button type="submit" className="primary-button" disabled={importBusy || loading}>
            {importBusy ? "Ilan okunuyor..." : "Siteden forma aktar"}
          </button>
          <button
            type="button"
            className="secondary-button"
            disabled={importBusy || bulkBusy || loading}
            onClick={props.onSearchLinks}
          >
            Detayli arama
          </button>
        </div>
      </form>
      {candidates.length > 0 && (
        <ImportCandidateBox
          candidates={candidates}
          bulkBusy={bulkBusy}
          loading={loading}
          onSelectAll={props.onSelectAll}
          onClearAll={props.onClearAll}
          onToggle={props.onToggleCandidate}
          onBuildPreviews={props.onBuildPreviews}
        />
      )}
      {previews.length > 0 && (
        <ImportPreviewBox
          previews={previews}
          bulkBusy={bulkBusy}
          loading={loading}
          onSave={props.onSavePreviews}
          onClear={props.onClearPreviews}
        />
      )}
    </section>
  );
}
