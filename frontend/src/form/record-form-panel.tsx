import type { ChangeEvent, FormEvent } from "react";

import type { OnDraftField } from "./draft-controls";
import { DraftFields } from "./draft-fields";
import type { PhotoGridActions } from "./photo-grid";
import { PhotoGrid } from "./photo-grid";
import { PhotoPicker } from "./photo-picker";
import type { PropertyDraft } from "../records/property-draft";

interface RecordFormPanelProps {
  draft: PropertyDraft;
  isEditing: boolean;
  notice: string | null;
  pdfNotice: string | null;
  validationErrors: string[];
  dragIndex: number | null;
  saving: boolean;
  loading: boolean;
  onDraftField: OnDraftField;
  onAddPhotos: (event: ChangeEvent<HTMLInputElement>) => void;
  photoActions: PhotoGridActions;
  onSubmit: (event: FormEvent<HTMLFormElement>) => void;
  onCancel: () => void;
}

/** The records tab's left column: its two notice lines, the check's messages and the record form. */
export function RecordFormPanel(props: RecordFormPanelProps) {
  const { draft, isEditing, notice, pdfNotice, validationErrors } = props;
  return (
    <section className="panel form-panel">
      {notice && <div className="notice-card">{notice}</div>}
      {pdfNotice && <div className="notice-card">{pdfNotice}</div>}
      {validationErrors.length > 0 && (
        <div className="notice-card danger-notice">
          {validationErrors.map((message) => (
            <p key={message}>{message}</p>
          ))}
        </div>
      )}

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

      <form className="property-form" onSubmit={props.onSubmit}>
        <DraftFields draft={draft} onChange={props.onDraftField} />
        <PhotoPicker onAddPhotos={props.onAddPhotos} />
        <PhotoGrid images={draft.images} dragIndex={props.dragIndex} {...props.photoActions} />
        <div className="form-actions">
          <button type="submit" className="primary-button" disabled={props.saving || props.loading}>
            {isEditing ? "Degisiklikleri kaydet" : "Kaydi ekle"}
          </button>
          {isEditing && (
            <button type="button" className="secondary-button" onClick={props.onCancel}>
              Iptal
            </button>
          )}
        </div>
      </form>
    </section>
  );
}
