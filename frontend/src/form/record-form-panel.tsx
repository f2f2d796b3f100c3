import { NoticeRegion } from "../ui/notice-region";
import { DraftFields } from "./draft-fields";
import { PhotoGrid } from "./photo-grid";
import { PhotoPicker } from "./photo-picker";
import type { RecordForm } from "./use-record-form";

interface RecordFormPanelProps {
  form: RecordForm;
  notice: string | null;
  pdfNotice: string | null;
  /** The start-up load is under way: nothing may be saved yet. */
  loading: boolean;
}

/** The records tab's left column: its two notice lines, the check's messages and the record form. */
export function RecordFormPanel({ form, notice, pdfNotice, loading }: RecordFormPanelProps) {
  const { draft, validationErrors } = form;
  const isEditing = form.editingId !== null;
  return (
    <section className="panel form-panel">
      <NoticeRegion role="alert">
        {notice && <div className="notice-card">{notice}</div>}
      </NoticeRegion>
      <NoticeRegion role="alert">
        {pdfNotice && <div className="notice-card">{pdfNotice}</div>}
      </NoticeRegion>
      <NoticeRegion role="alert">
        {validationErrors.length > 0 && (
          <div className="notice-card danger-notice">
            {validationErrors.map((message) => (
              <p key={message}>{message}</p>
            ))}
          </div>
        )}
      </NoticeRegion>

      <div className="panel-heading">
        <div>
          <span className="panel-kicker">{isEditing ? "Kayit Duzenleme" : "Yeni Kayit"}</span>
          <h2>{isEditing ? "Portfoyu guncelle" : "Portfoy ekle"}</h2>
        </div>
        <p>
          {isEditing
            ? "Secili ilanin alanlarini guncelleyip mevcut gorselleri koruyabilirsiniz."
            : "Sunum icin gerekli temel alanlari hizli giris mantigiyla topladik."}
        </p>
      </div>

      <form className="property-form" onSubmit={form.submitRecord}>
        <DraftFields draft={draft} onChange={form.setDraftField} />
        <PhotoPicker onAddPhotos={form.addPhotos} />
        <PhotoGrid
          images={draft.images}
          dragIndex={form.dragIndex}
          onMoveLeft={form.movePhotoLeft}
          onMakeCover={form.makeCoverPhoto}
          onMoveRight={form.movePhotoRight}
          onRemove={form.removePhoto}
          onDragStart={form.onPhotoDragStart}
          onDragOver={form.onPhotoDragOver}
          onDrop={form.onPhotoDrop}
          onDragEnd={form.onPhotoDragEnd}
        />
        <div className="form-actions">
          <button type="submit" className="primary-button" disabled={form.saving || loading}>
            {isEditing ? "Degisiklikleri kaydet" : "Kaydi ekle"}
          </button>
          {isEditing && (
            <button type="button" className="secondary-button" onClick={form.resetForm}>
              Iptal
            </button>
          )}
        </div>
      </form>
    </section>
  );
}
