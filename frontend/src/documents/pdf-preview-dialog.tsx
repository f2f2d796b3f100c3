import { useId } from "react";

import { DialogFrame } from "../ui/dialog-frame";

interface PdfPreviewDialogProps {
  url: string;
  onClose: () => void;
}

/** Shows a brochure in the web view's own PDF viewer without saving it. */
export function PdfPreviewDialog({ url, onClose }: PdfPreviewDialogProps) {
  // The frame's own title names the dialog, which shows no heading.
  const titleId = useId();
  return (
    <DialogFrame
      frameClass="pdf-preview-modal"
      contentClass="pdf-preview-content"
      titleId={titleId}
      onClose={onClose}
    >
      <iframe id={titleId} title="PDF onizleme" src={url} />
    </DialogFrame>
  );
}
