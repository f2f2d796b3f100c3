import { useCallback, useRef, useState } from "react";

import { useLatest } from "../lib/use-latest";
import type { PropertyRecord, PropertyStatus } from "../records/property-record";
import type { CompanySettings } from "../records/company-settings";
import { statusLabel } from "../records/status-rules";
import { buildBrochurePdf, saveBrochurePdf, saveStatusListPdf } from "./lazy-pdf-builders";
import type { CustomerDetails, PdfRequest } from "../records/pdf-request";
import { emptyCustomerDetails } from "../records/pdf-request";
import { exportSpreadsheet } from "./spreadsheet-export";
import {
  noStatusRecordsNotice,
  recordsOfStatus,
  statusListFileName,
  statusQrTarget,
} from "./status-documents";

export const pdfSaveFailedLogPrefix = "PDF kayit islemi basarisiz:";
export const previewFailedLogPrefix = "PDF onizleme olusturulamadi:";
export const spreadsheetFailedLogPrefix = "Excel kayit islemi basarisiz:";
const tryAnotherFolder = "Lutfen farkli bir klasor secip tekrar deneyin.";

/** The PDF notice after a document of `request` could not be made or saved. */
export function pdfSaveFailedNotice(request: PdfRequest): string {
  return request.kind === "status"
    ? `${statusLabel(request.status)} liste PDF kaydedilemedi. ${tryAnotherFolder}`
    : `PDF kaydedilemedi. ${tryAnotherFolder}`;
}

/** The record panel's notice after a spreadsheet list of `status` could not be made or saved. */
export function spreadsheetFailedNotice(status: PropertyStatus): string {
  return `${statusLabel(status)} Excel listesi kaydedilemedi. ${tryAnotherFolder}`;
}

/**
 * Builds and saves the document of `request` with `details` printed in place of each record's own
 * customer fields. A status without records only sets the PDF notice. Failures are raised.
 */
async function producePdf(
  request: PdfRequest,
  details: CustomerDetails,
  records: PropertyRecord[],
  settings: CompanySettings,
  setPdfNotice: (notice: string) => void,
): Promise<void> {
  if (request.kind === "record") {
    await saveBrochurePdf(request.record, settings, details);
    return;
  }
  const listed = recordsOfStatus(records, request.status);
  if (listed.length === 0) {
    setPdfNotice(noStatusRecordsNotice(request.status));
    return;
  }
  await saveStatusListPdf(
    listed,
    settings,
    details,
    statusListFileName(request.status, listed.length, "pdf"),
    statusQrTarget(settings, request.status),
  );
}

export interface DocumentRequestsInputs {
  recordList: PropertyRecord[];
  companySettings: CompanySettings;
  /** The records panel's notice line, where a spreadsheet list's failure is told. */
  setNotice: (notice: string | null) => void;
}

/**
 * The document requests of the portfolio list: the customer dialog before a brochure or status list
 * PDF, the brochure preview and the spreadsheet list, with the PDF notice line. Handlers read the
 * state as it is when they run.
 */
export function useDocumentRequests(inputs: DocumentRequestsInputs) {
  const { setNotice } = inputs;
  const [pdfNotice, setPdfNotice] = useState<string | null>(null);
  const [customer, setCustomer] = useState<CustomerDetails>(emptyCustomerDetails);
  const [pdfRequest, setPdfRequest] = useState<PdfRequest | null>(null);
  const [pdfBusy, setPdfBusy] = useState(false);
  const [pdfPreviewUrl, setPdfPreviewUrl] = useState<string | null>(null);
  const latest = useLatest({ ...inputs, pdfRequest, customer });
  // Set at once on the first click, before React draws the disabled buttons: a double click makes
  // one document.
  const building = useRef(false);

  const openPdfDialog = useCallback((request: PdfRequest) => {
    setCustomer(emptyCustomerDetails());
    setPdfRequest(request);
  }, []);

  const closePdfDialog = useCallback(() => {
    setPdfRequest(null);
    setCustomer(emptyCustomerDetails());
  }, []);

  const setCustomerField = useCallback(
    (field: keyof CustomerDetails, value: string) =>
      setCustomer((customer) => ({ ...customer, [field]: value })),
    [],
  );

  const confirmPdfDialog = useCallback(
    async (withDetails: boolean) => {
      const { pdfRequest, customer, recordList, companySettings } = latest.current;
      if (!pdfRequest || building.current) return;
      building.current = true;
      setPdfBusy(true);
      setPdfNotice(null);
      try {
        const details = withDetails ? customer : emptyCustomerDetails();
        await producePdf(pdfRequest, details, recordList, companySettings, setPdfNotice);
      } catch (error) {
        // The dialog stays open with the request and the typed details for another try.
        console.error(pdfSaveFailedLogPrefix, error);
        setPdfNotice(pdfSaveFailedNotice(pdfRequest));
        return;
      } finally {
        building.current = false;
        setPdfBusy(false);
      }
      closePdfDialog();
    },
    [closePdfDialog, latest],
  );

  const previewPdf = useCallback(
    async (record: PropertyRecord) => {
      let url: string;
      try {
        const document = await buildBrochurePdf(record, latest.current.companySettings);
        const bytes = document.output("arraybuffer");
        url = URL.createObjectURL(new Blob([bytes], { type: "application/pdf" }));
      } catch (error) {
        console.error(previewFailedLogPrefix, error);
        return;
      }
      // Revoked in the same step that replaces it, so at most one preview address is alive even
      // when several previews finish one after another; revoking twice does no harm.
      setPdfPreviewUrl((previous) => {
        if (previous) URL.revokeObjectURL(previous);
        return url;
      });
    },
    [latest],
  );

  const closePdfPreview = useCallback(() => {
    setPdfPreviewUrl((previous) => {
      if (previous) URL.revokeObjectURL(previous);
      return null;
    });
  }, []);

  const exportExcel = useCallback(
    async (status: PropertyStatus) => {
      const { recordList, companySettings } = latest.current;
      try {
        await exportSpreadsheet(recordList, companySettings, status, setNotice);
      } catch (error) {
        console.error(spreadsheetFailedLogPrefix, error);
        setNotice(spreadsheetFailedNotice(status));
      }
    },
    [latest, setNotice],
  );

  return {
    pdfNotice,
    customer,
    pdfRequest,
    pdfBusy,
    pdfPreviewUrl,
    openPdfDialog,
    closePdfDialog,
    setCustomerField,
    confirmPdfDialog,
    previewPdf,
    closePdfPreview,
    exportExcel,
  };
}

export type DocumentRequests = ReturnType<typeof useDocumentRequests>;
