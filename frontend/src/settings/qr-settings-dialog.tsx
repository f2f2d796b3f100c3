import { useId } from "react";

import { DialogFrame } from "../ui/dialog-frame";
import type { CompanySettings, SettingsField } from "../records/company-settings";

interface QrSettingsDialogProps {
  settings: CompanySettings;
  onFieldChange: (field: SettingsField, value: string) => void;
  onClose: () => void;
}

const qrFields: { field: SettingsField; caption: string }[] = [
  { field: "recordQrUrl", caption: "Tekli PDF QR linki" },
  { field: "satilikQrUrl", caption: "Satılık QR linki" },
  { field: "kiralikQrUrl", caption: "Kiralık QR linki" },
];

/**
 * The three QR link targets. Every edit is already saved, so "Kaydet", "Kapat" and the backdrop all
 * just close the dialog.
 */
export function QrSettingsDialog({ settings, onFieldChange, onClose }: QrSettingsDialogProps) {
  const titleId = useId();
  return (
    <DialogFrame
      frameClass="pdf-customer-modal"
      contentClass="pdf-customer-content"
      titleId={titleId}
      onClose={onClose}
    >
      <h3 id={titleId}>QR Ayarlari</h3>
      <p>Secim tipine gore linkleri burada yonetebilir, kaydedebilirsin.</p>
      {qrFields.map(({ field, caption }) => (
        <label key={field}>
          <span>{caption}</span>
          <input
            type="text"
            value={settings[field]}
            onChange={(event) => onFieldChange(field, event.currentTarget.value)}
          />
        </label>
      ))}
      <div className="pdf-customer-actions">
        <button type="button" className="primary-button" onClick={onClose}>
          Kaydet
        </button>
      </div>
    </DialogFrame>
  );
}
