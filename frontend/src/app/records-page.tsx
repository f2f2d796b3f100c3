import type { PdfRequest } from "../records/pdf-request";
import { RecordFormPanel } from "../form/record-form-panel";
import type { RecordForm } from "../form/use-record-form";
import { PortfolioListPanel } from "../portfolio/portfolio-list-panel";
import type { Portfolio } from "../portfolio/use-portfolio";
import type { PropertyRecord, PropertyStatus } from "../records/property-record";
import type { AppState } from "./use-app-state";

/** What the list's document buttons start: the customer dialog, the preview, the spreadsheet. */
export interface DocumentActions {
  openPdfDialog: (request: PdfRequest) => void;
  previewPdf: (record: PropertyRecord) => void;
  exportExcel: (status: PropertyStatus) => void;
}

interface RecordsPageProps {
  /** While another tab shows: the page stays mounted, out of sight and out of the layout. */
  hidden?: boolean;
  state: AppState;
  recordForm: RecordForm;
  portfolio: Portfolio;
  documents: DocumentActions;
}

/** The records tab: the record form beside the portfolio list. */
export function RecordsPage({
  hidden = false,
  state,
  recordForm,
  portfolio,
  documents,
}: RecordsPageProps) {
  return (
    <main className="workspace-grid" hidden={hidden}>
      <RecordFormPanel
        draft={state.draft}
        isEditing={state.editingId !== null}
        notice={state.notice}
        pdfNotice={state.pdfNotice}
        validationErrors={state.validationErrors}
        dragIndex={state.dragIndex}
        saving={state.saving}
        loading={state.loading}
        onDraftField={recordForm.setDraftField}
        onAddPhotos={recordForm.addPhotos}
        photoActions={{
          onMoveLeft: recordForm.movePhotoLeft,
          onMakeCover: recordForm.makeCoverPhoto,
          onMoveRight: recordForm.movePhotoRight,
          onRemove: recordForm.removePhoto,
          onDragStart: recordForm.onPhotoDragStart,
          onDragOver: recordForm.onPhotoDragOver,
          onDrop: recordForm.onPhotoDrop,
          onDragEnd: recordForm.onPhotoDragEnd,
        }}
        onSubmit={recordForm.submitRecord}
        onCancel={recordForm.resetForm}
      />
      <PortfolioListPanel
        records={portfolio.filteredRecords}
        hasRecords={state.recordList.length > 0}
        hasSaleRecords={portfolio.hasSaleRecords}
        hasRentRecords={portfolio.hasRentRecords}
        loading={state.loading}
        searchText={state.searchText}
        selectionMode={state.selectionMode}
        selectedIds={portfolio.selectedSet}
        onSearchText={state.setSearchText}
        onToggleSelectionMode={portfolio.toggleSelectionMode}
        onDeleteSelected={portfolio.deleteSelected}
        onToggleSelected={portfolio.toggleSelected}
        onOpenGallery={portfolio.openGallery}
        onEdit={recordForm.editRecord}
        onOpenPdfDialog={documents.openPdfDialog}
        onPreviewPdf={documents.previewPdf}
        onExportExcel={documents.exportExcel}
        onRemove={portfolio.removeRecord}
      />
    </main>
  );
}
