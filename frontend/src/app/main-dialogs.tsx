import { PdfCustomerDialog } from "../documents/pdf-customer-dialog";
import { PdfPreviewDialog } from "../documents/pdf-preview-dialog";
import type { DocumentRequests } from "../documents/use-document-requests";
import { OwnerDirectoryDialog } from "../owners/owner-directory-dialog";
import type { OwnerDirectoryHandlers } from "../owners/use-owner-directory";
import { GalleryDialog } from "../portfolio/gallery-dialog";
import type { Portfolio } from "../portfolio/use-portfolio";
import { QrSettingsDialog } from "../settings/qr-settings-dialog";
import { SupportDialog } from "../settings/support-dialog";
import type { CompanySettingsHandlers } from "../settings/use-company-settings";
import { DialogBoundary } from "../ui/render-fault-boundary";

interface MainDialogsProps {
  settings: CompanySettingsHandlers;
  owners: OwnerDirectoryHandlers;
  portfolio: Portfolio;
  documents: DocumentRequests;
}

/**
 * The main screen's dialogs in their drawing order (support, owner directory, QR links, customer
 * details, brochure preview, gallery), so a later one lies above an earlier one. Each has a boundary
 * of its own: one that cannot be drawn shows a notice in its place and closes as it would.
 */
export function MainDialogs({ settings, owners, portfolio, documents }: MainDialogsProps) {
  return (
    <>
      {settings.supportOpen && (
        <DialogBoundary onClose={settings.closeSupport}>
          <SupportDialog onClose={settings.closeSupport} />
        </DialogBoundary>
      )}
      {owners.ownersOpen && (
        <DialogBoundary onClose={owners.close}>
          <OwnerDirectoryDialog
            entries={owners.entries}
            formOpen={owners.ownerFormOpen}
            draft={owners.ownerDraft}
            onDraftChange={owners.updateDraft}
            onToggleForm={owners.toggleForm}
            onCancelDraft={owners.cancelDraft}
            onSave={owners.addManualOwner}
            onClose={owners.close}
          />
        </DialogBoundary>
      )}
      {settings.qrSettingsOpen && (
        <DialogBoundary onClose={settings.closeQrSettings}>
          <QrSettingsDialog
            settings={settings.companySettings}
            onFieldChange={settings.setField}
            onClose={settings.closeQrSettings}
          />
        </DialogBoundary>
      )}
      {documents.pdfRequest && (
        <DialogBoundary onClose={documents.closePdfDialog}>
          <PdfCustomerDialog
            customer={documents.customer}
            busy={documents.pdfBusy}
            onFieldChange={documents.setCustomerField}
            onConfirm={documents.confirmPdfDialog}
            onClose={documents.closePdfDialog}
          />
        </DialogBoundary>
      )}
      {documents.pdfPreviewUrl && (
        <DialogBoundary onClose={documents.closePdfPreview}>
          <PdfPreviewDialog url={documents.pdfPreviewUrl} onClose={documents.closePdfPreview} />
        </DialogBoundary>
      )}
      {portfolio.galleryRecord && portfolio.galleryImage !== null && (
        <DialogBoundary onClose={() => void portfolio.closeGallery()}>
          <GalleryDialog
            record={portfolio.galleryRecord}
            images={portfolio.galleryImages}
            index={portfolio.galleryIndex}
            onClose={portfolio.closeGallery}
            onStep={portfolio.stepGallery}
            onSelect={portfolio.setGalleryIndex}
          />
        </DialogBoundary>
      )}
    </>
  );
}
