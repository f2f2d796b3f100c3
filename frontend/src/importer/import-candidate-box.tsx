import type { ImportCandidate } from "./import-types";

interface ImportCandidateBoxProps {
  candidates: ImportCandidate[];
  bulkBusy: boolean;
  loading: boolean;
  onSelectAll: () => void;
  onClearAll: () => void;
  onToggle: (id: string) => void;
  onBuildPreviews: () => void;
}

/** The tickable list of discovered listing links and the button that builds previews of the ticked. */
export function ImportCandidateBox(props: ImportCandidateBoxProps) {
  const { candidates, bulkBusy, loading, onToggle } = props;
  return (
    <div className="bulk-import-box">
      <div className="bulk-import-heading">
        <strong>Bulunan ilanlar</strong>
        <div>
          <button
            type="button"
            className="secondary-button compact-button"
            onClick={props.onSelectAll}
          >
            Tumunu sec
          </button>
          <button
            type="button"
            className="secondary-button compact-button"
            onClick={props.onClearAll}
          >
            Tumunu temizle
          </button>
        </div>
      </div>
      <div className="bulk-import-list">
        {candidates.map((candidate) => (
          // A label row: a click anywhere on it toggles its checkbox.
          <label key={candidate.id} className="bulk-import-row">
            <input
              type="checkbox"
              checked={candidate.selected}
              onChange={() => onToggle(candidate.id)}
            />
            <span>{candidate.title}</span>
          </label>
        ))}
      </div>
      <button
        type="button"
        className="secondary-button"
        disabled={bulkBusy || loading}
        onClick={props.onBuildPreviews}
      >
        {bulkBusy ? "Onizleme hazirlaniyor..." : "Onizleme listesi hazirla"}
      </button>
    </div>
  );
}
