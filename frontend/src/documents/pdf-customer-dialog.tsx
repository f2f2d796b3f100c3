import { useId } from "react";

import { DialogFrame } from "../ui/dialog-frame";
import type { CustomerDetails } from "../records/pdf-request";

interface PdfCustomerDialogProps {
  customer: CustomerDetails;
  /** A document is being built: the download buttons wait for it. */
  busy: boolean;
  onFieldChange: (field: keyof CustomerDetails, value: string) => void;
  onConfirm: (withDetails: boolean) => void;
  onClose: () => void;
}

type Control = { field: keyof CustomerDetails; caption: string };

const rows: ReadonlyArray<readonly [Control, Control]> = [
  [
    { field: "customerName", caption: "Müşteri adı" },
    { field: "customerPhone", caption: "Telefon" },
  ],
  [
    { field: "customerEmail", caption: "E-posta" },
    { field: "customerNote", caption: "Müşteri notu" },
  ],
];

/** Asks for the customer a brochure or list PDF is meant for; the details go into that one document. */
export function PdfCustomerDialog({
  customer,
  busy,
  onFieldChange,
  onConfirm,
  onClose,
}: PdfCustomerDialogProps) {
  const titleId = useId();
  return (
    <DialogFrame
      frameClass="pdf-customer-modal"
      contentClass="pdf-customer-content"
      titleId={titleId}
      onClose={onClose}
    >
      <h3 id={titleId}>Müşteri bilgisi</h3>
      <p>Bilgi girersen PDF içine eklenir. Boş bırakırsan belge bilgisiz iner.</p>
      {rows.map((row) => (
        <div className="form-row" key={row[0].field}>
          {row.map(({ field, caption }) => (
            <label key={field}>
              <span>{caption}</span>
              <input
                type="text"
                value={customer[field]}
                onChange={(event) => onFieldChange(field, event.currentTarget.value)}
              />
            </label>
          ))}
        </div>
      ))}
      <div className="pdf-customer-actions">
        <button
          type="button"
          className="secondary-button"
          disabled={busy}
          onClick={() => onConfirm(false)}
        >
          Bilgisiz indir
        </button>
        <button
          type="button"
          className="primary-button"
          disabled={busy}
          onClick={() => onConfirm(true)}
        >
          Bilgiyle indir
        </button>
      </div>
    </DialogFrame>
  );
}
