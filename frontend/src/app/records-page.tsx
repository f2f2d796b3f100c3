import { RecordFormPanel } from "../form/record-form-panel";
import type { RecordForm } from "../form/use-record-form";
import { PortfolioListPanel } from "../portfolio/portfolio-list-panel";
import type { Portfolio } from "../portfolio/use-portfolio";
import type { PdfRequest } from "../records/pdf-request";
import type { PropertyRecord, PropertyStatus } from "../records/property-record";
import { TabPageMain } from "../ui/tab-page-main";

/** What the list's document buttons start: the customer dialog, the preview, the spreadsheet. */
export interface DocumentActions {
  openPdfDialog: (request: PdfRequest) => void;
  previewPdf: (record: PropertyRecord) => void;
  exportExcel: (status: PropertyStatus) => void;
}

interface RecordsPageProps {
  /** While another tab shows: the page stays mounted, out of sight (see TabPageMain). */
  hidden?: boolean;
  /** The start-up load is under way. */
  loading: boolean;
  hasRecords: boolean;
  notice: string | null;
  pdfNotice: string | null;
  form: RecordForm;
  portfolio: Portfolio;
  documents: DocumentActions;
}

/** The records tab: the record form beside the portfolio list. */
export function RecordsPage(props: RecordsPageProps) {
  const { hidden = false, loading, form, portfolio, documents } = props;
  return (
    <TabPageMain hidden={hidden}>
      <RecordFormPanel
        form={form}
        notice={props.notice}
        pdfNotice={props.pdfNotice}
        loading={loading}
      />
      <PortfolioListPanel
        records={portfolio.filteredRecords}
        hasRecords={props.hasRecords}
        hasSaleRecords={portfolio.hasSaleRecords}
        hasRentRecords={portfolio.hasRentRecords}
        loading={loading}
        searchText={portfolio.searchText}
        selectionMode={portfolio.selectionMode}
        selectedIds={portfolio.selectedSet}
        onSearchText={portfolio.setSearchText}
        onToggleSelectionMode={portfolio.toggleSelectionMode}
        onDeleteSelected={portfolio.deleteSelected}
        onToggleSelected={portfolio.toggleSelected}
        onOpenGallery={portfolio.openGallery}
        onEdit={form.editRecord}
        onOpenPdfDialog={documents.openPdfDialog}
        onPreviewPdf={documents.previewPdf}
        onExportExcel={documents.exportExcel}
        onRemove={portfolio.removeRecord}
      />
    </TabPageMain>
  );
}
