import type { ImportPreview } from "./import-types";

interface ImportPreviewBoxProps {
  previews: ImportPreview[];
  bulkBusy: boolean;
  loading: boolean;
  onSave: () => void;
  onClear: () => void;
}

/** "City / district" of the non-empty ones, or the placeholder when both are empty. */
function locationText(city: string, district: string): string {
  const text = [city, district].filter((part) => part !== "").join(" / ");
  return text || "Lokasyon yok";
}

/** The parsed listings waiting to be saved, with the save and clear buttons. */
export function ImportPreviewBox(props: ImportPreviewBoxProps) {
  const { previews, bulkBusy, loading, onSave, onClear } = props;
  return (
    <div className="bulk-import-box">
      <div className="bulk-import-heading">
        <strong>Onizleme listesi</strong>
        <span>{previews.length} ilan</span>
      </div>
      <div className="bulk-preview-list">
        {previews.map(({ id, data }) => (
          <article key={id} className="bulk-preview-card">
            <h3>{data.title}</h3>
            <p>{data.price || "Fiyat yok"}</p>
            <p>{locationText(data.city, data.district)}</p>
            <p>{data.listingNo}</p>
          </article>
        ))}
      </div>
      <div className="form-actions">
        <button
          type="button"
          className="primary-button"
          disabled={bulkBusy || loading}
          onClick={onSave}
        >
          {bulkBusy ? "Secili onizlemeler kaydediliyor..." : "Onizlemedeki ilanlari kaydet"}
        </button>
        <button type="button" className="secondary-button" onClick={onClear}>
          Onizlemeyi temizle
        </button>
      </div>
    </div>
  );
}
