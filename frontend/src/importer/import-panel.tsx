import { NoticeRegion } from "../ui/notice-region";
import { ImportCandidateBox } from "./import-candidate-box";
import { ImportPreviewBox } from "./import-preview-box";
import type { Importer } from "./use-importer";

interface ImportPanelProps {
  /** The start-up load is under way: nothing may be compared with or added to the list yet. */
  loading: boolean;
  importer: Importer;
}

/** The listing import, the right column of the settings tab: the address form and the bulk boxes. */
export function ImportPanel({ loading, importer }: ImportPanelProps) {
  const { importUrl, importNotice, importBusy, bulkBusy } = importer;
  const { importCandidates: candidates, importPreviews: previews } = importer;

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
      <form
        className="property-form"
        onSubmit={(event) => void importer.importSingleListing(event)}
      >
        <label>
          <span>Ilan / XML / JSON / Sitemap.ashx URL</span>
          <input
            type="text"
            value={importUrl}
            placeholder="Sitenizi https:// ile girin"
            onChange={(event) => importer.changeUrl(event.currentTarget.value)}
          />
        </label>
        <NoticeRegion role="status">
          {importNotice ? <div className="notice-card">{importNotice}</div> : null}
        </NoticeRegion>
        <div className="form-actions">
          <button type="submit" className="primary-button" disabled={importBusy || loading}>
            {importBusy ? "Ilan okunuyor..." : "Siteden forma aktar"}
          </button>
          <button
            type="button"
            className="secondary-button"
            disabled={importBusy || bulkBusy || loading}
            onClick={() => void importer.searchListingLinks()}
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
          onSelectAll={importer.selectAllCandidates}
          onClearAll={importer.clearAllCandidates}
          onToggle={importer.toggleCandidate}
          onBuildPreviews={() => void importer.buildImportPreviews()}
        />
      )}
      {previews.length > 0 && (
        <ImportPreviewBox
          previews={previews}
          bulkBusy={bulkBusy}
          loading={loading}
          onSave={() => void importer.saveImportPreviews()}
          onClear={importer.clearPreviews}
        />
      )}
    </section>
  );
}
