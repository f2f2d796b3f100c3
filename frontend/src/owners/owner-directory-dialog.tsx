import { useId } from "react";

import { DialogFrame } from "../ui/dialog-frame";
import type { ManualOwner } from "./manual-owner";
import type { OwnerListEntry } from "./owner-directory";
import type { OwnerDraftField } from "./use-owner-directory";

interface OwnerDirectoryDialogProps {
  entries: OwnerListEntry[];
  formOpen: boolean;
  draft: ManualOwner;
  onDraftChange: (field: OwnerDraftField, value: string) => void;
  onToggleForm: () => void;
  onCancelDraft: () => void;
  onSave: () => void;
  onClose: () => void;
}

function orDash(text: string): string {
  return text === "" ? "-" : text;
}

/** The owners entered by hand and those the records carry, with a small form to add one. */
export function OwnerDirectoryDialog(props: OwnerDirectoryDialogProps) {
  const { entries, formOpen, draft, onDraftChange, onToggleForm, onCancelDraft, onSave, onClose } =
    props;
  const titleId = useId();

  const field = (name: OwnerDraftField) => ({
    value: draft[name],
    onChange: (event: { currentTarget: HTMLInputElement | HTMLTextAreaElement }) =>
      onDraftChange(name, event.currentTarget.value),
  });

  const topActions = (
    <div className="modal-top-actions">
      <button type="button" className="secondary-button compact-button" onClick={onToggleForm}>
        Yeni kayit
      </button>
      <button
        type="button"
        className="secondary-button compact-button owner-modal-close-button"
        onClick={onClose}
      >
        Kapat
      </button>
    </div>
  );

  return (
    <DialogFrame
      frameClass="pdf-customer-modal"
      contentClass="pdf-customer-content owner-list-content"
      titleId={titleId}
      onClose={onClose}
      topActions={topActions}
    >
      <h3 id={titleId}>Mülk sahibi bilgileri</h3>
      <p>Kayıtlara girilen mülk sahibi bilgileri burada listelenir.</p>
      {formOpen && (
        <div className="owner-inline-form">
          <label>
            <span>Mülk sahibi adı</span>
            <input type="text" {...field("ownerName")} />
          </label>
          <div className="form-row">
            <label>
              <span>Telefon</span>
              <input type="text" {...field("ownerPhone")} />
            </label>
            <label>
              <span>E-posta</span>
              <input type="text" {...field("ownerEmail")} />
            </label>
          </div>
          <label>
            <span>Not</span>
            <textarea rows={3} {...field("ownerNote")} />
          </label>
          <div className="pdf-customer-actions">
            <button type="button" className="secondary-button" onClick={onCancelDraft}>
              Vazgec
            </button>
            <button type="button" className="primary-button" onClick={onSave}>
              Kaydet
            </button>
          </div>
        </div>
      )}
      {entries.length > 0 ? (
        <div className="owner-list-grid">
          {entries.map((entry, index) => (
            // Manual and record ids come from different places: the position keeps keys unique.
            <div className="owner-list-card" key={`${index}-${entry.id}`}>
              <strong>{entry.title}</strong>
              <span>İlan No: {orDash(entry.listingNo)}</span>
              <span>Mülk sahibi: {orDash(entry.ownerName)}</span>
              <span>Telefon: {orDash(entry.ownerPhone)}</span>
              <span>E-posta: {orDash(entry.ownerEmail)}</span>
              {entry.ownerNote !== "" && <p>{entry.ownerNote}</p>}
            </div>
          ))}
        </div>
      ) : (
        <div className="notice-card">Henüz mülk sahibi bilgisi girilmiş kayıt yok.</div>
      )}
    </DialogFrame>
  );
}
