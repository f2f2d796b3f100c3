import { useId } from "react";

import { DialogFrame } from "../ui/dialog-frame";
import { supportEmail } from "../records/build-settings";

interface SupportDialogProps {
  onClose: () => void;
}

/** Technical support's address with a "mailto:" link; shown over the access screen or the main screen. */
export function SupportDialog({ onClose }: SupportDialogProps) {
  const titleId = useId();
  return (
    <DialogFrame
      frameClass="pdf-customer-modal"
      contentClass="pdf-customer-content support-modal-content"
      titleId={titleId}
      onClose={onClose}
    >
      <h3 id={titleId}>Destek</h3>
      <p>Teknik destek icin asagidaki e-posta adresini kullanabilirsin.</p>
      <div className="notice-card support-mail-card">
        <strong>{supportEmail}</strong>
        <a href={`mailto:${supportEmail}`}>E-posta gonder</a>
      </div>
    </DialogFrame>
  );
}
