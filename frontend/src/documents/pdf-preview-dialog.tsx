import { DialogFrame } from "../ui/dialog-frame";

interface PdfPreviewDialogProps {
  url: string;
  onClose: () => void;
}

/** Shows a brochure in the web view's own PDF viewer without saving it. */
export function PdfPreviewDialog({ url, onClose }: PdfPreviewDialogProps) {
  return (
    <DialogFrame
      frameClass="pdf-preview-modal"
      contentClass="pdf-preview-content"
      onClose={onClose}
    >
      <iframe title="PDF onizleme" src={url} />
    </DialogFrame>
  );
}
