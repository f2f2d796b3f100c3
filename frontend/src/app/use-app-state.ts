import { useState } from "react";

import type { UserAccount } from "../account/user-account";
import { loadAccount, loadSessionEmail } from "../account/user-account";
import type { CustomerDetails, PdfRequest } from "../records/pdf-request";
import { emptyCustomerDetails } from "../records/pdf-request";
import type { PropertyDraft } from "../records/property-draft";
import { emptyDraft } from "../records/property-draft";
import type { ImportCandidate, ImportPreview } from "../importer/import-types";
import type { ManualOwner } from "../owners/manual-owner";
import { loadManualOwners, newManualOwner } from "../owners/manual-owner";
import type { PropertyRecord } from "../records/property-record";
import type { CompanySettings } from "../records/company-settings";
import { loadSettings } from "../records/company-settings";
import type { ApiUser, SharedApiSession } from "../workspace/api-session";
import { defaultApiBaseUrl } from "../workspace/api-session";
import { ApiSessionKeeper } from "../workspace/api-session-keeper";
import { tokenVaultOfThisRun } from "../workspace/token-vault";

export type ActiveTab = "records" | "settings";
type Setter<T> = React.Dispatch<React.SetStateAction<T>>;

/**
 * Every state item of the root component, declared in one fixed order so that the initial values
 * that read web storage are computed in that order at the first rendering.
 */
export function useAppState() {
  const [recordList, setRecordList] = useState<PropertyRecord[]>([]);
  const [draft, setDraft] = useState<PropertyDraft>(emptyDraft);
  const [editingId, setEditingId] = useState<string | null>(null);
  const [searchText, setSearchText] = useState("");
  const [selectionMode, setSelectionMode] = useState(false);
  const [selectedIds, setSelectedIds] = useState<string[]>([]);
  const [dragIndex, setDragIndex] = useState<number | null>(null);
  const [galleryRecordId, setGalleryRecordId] = useState<string | null>(null);
  const [galleryIndex, setGalleryIndex] = useState(0);
  const [loading, setLoading] = useState(true);
  const [saving, setSaving] = useState(false);
  const [notice, setNotice] = useState<string | null>(null);
  const [pdfNotice, setPdfNotice] = useState<string | null>(null);
  const [customer, setCustomer] = useState<CustomerDetails>(emptyCustomerDetails);
  const [pdfRequest, setPdfRequest] = useState<PdfRequest | null>(null);
  const [pdfBusy, setPdfBusy] = useState(false);
  const [companySettings, setCompanySettings] = useState<CompanySettings>(loadSettings);
  const [qrSettingsOpen, setQrSettingsOpen] = useState(false);
  const [ownersOpen, setOwnersOpen] = useState(false);
  const [ownerFormOpen, setOwnerFormOpen] = useState(false);
  const [supportOpen, setSupportOpen] = useState(false);
  const [manualOwners, setManualOwners] = useState<ManualOwner[]>(loadManualOwners);
  const [ownerDraft, setOwnerDraft] = useState<ManualOwner>(newManualOwner);
  const [activeTab, setActiveTab] = useState<ActiveTab>("records");
  const [pdfPreviewUrl, setPdfPreviewUrl] = useState<string | null>(null);
  const [validationErrors, setValidationErrors] = useState<string[]>([]);
  const [account, setAccount] = useState<UserAccount | null>(loadAccount);
  const [sessionEmail, setSessionEmail] = useState<string>(loadSessionEmail);
  const [newAccountEmail, setNewAccountEmail] = useState("");
  const [newAccountPassword, setNewAccountPassword] = useState("");
  const [loginEmail, setLoginEmail] = useState("");
  const [loginPassword, setLoginPassword] = useState("");
  const [resetMode, setResetMode] = useState(false);
  const [resetCodeInput, setResetCodeInput] = useState("");
  const [newPassword, setNewPassword] = useState("");
  const [importUrl, setImportUrl] = useState("");
  const [importNotice, setImportNotice] = useState<string | null>(null);
  const [importBusy, setImportBusy] = useState(false);
  const [importCandidates, setImportCandidates] = useState<ImportCandidate[]>([]);
  const [importPreviews, setImportPreviews] = useState<ImportPreview[]>([]);
  const [bulkBusy, setBulkBusy] = useState(false);
  const apiBaseUrl = defaultApiBaseUrl;
  // The stored session is read after the first rendering: opening its tokens takes a shell call.
  const [apiSession, setApiSession] = useState<SharedApiSession | null>(null);
  const [apiPassword, setApiPassword] = useState("");
  const [apiNotice, setApiNotice] = useState<string | null>(null);
  const [apiSessionKeeper] = useState(
    () =>
      new ApiSessionKeeper({
        vault: tokenVaultOfThisRun(),
        restore: setApiSession,
        notify: setApiNotice,
      }),
  );
  const [apiUsers, setApiUsers] = useState<ApiUser[]>([]);
  const [apiUsersLoading, setApiUsersLoading] = useState(false);
  const [accessError, setAccessError] = useState("");

  return {
    recordList,
    setRecordList,
    draft,
    setDraft,
    editingId,
    setEditingId,
    searchText,
    setSearchText,
    selectionMode,
    setSelectionMode,
    selectedIds,
    setSelectedIds,
    dragIndex,
    setDragIndex,
    galleryRecordId,
    setGalleryRecordId,
    galleryIndex,
    setGalleryIndex,
    loading,
    setLoading,
    saving,
    setSaving,
    notice,
    setNotice,
    pdfNotice,
    setPdfNotice,
    customer,
    setCustomer,
    pdfRequest,
    setPdfRequest,
    pdfBusy,
    setPdfBusy,
    companySettings,
    setCompanySettings,
    qrSettingsOpen,
    setQrSettingsOpen,
    ownersOpen,
    setOwnersOpen,
    ownerFormOpen,
    setOwnerFormOpen,
    supportOpen,
    setSupportOpen,
    manualOwners,
    setManualOwners,
    ownerDraft,
    setOwnerDraft,
    activeTab,
    setActiveTab,
    pdfPreviewUrl,
    setPdfPreviewUrl,
    validationErrors,
    setValidationErrors,
    account,
    setAccount,
    sessionEmail,
    setSessionEmail,
    newAccountEmail,
    setNewAccountEmail,
    newAccountPassword,
    setNewAccountPassword,
    loginEmail,
    setLoginEmail,
    loginPassword,
    setLoginPassword,
    resetMode,
    setResetMode,
    resetCodeInput,
    setResetCodeInput,
    newPassword,
    setNewPassword,
    importUrl,
    setImportUrl,
    importNotice,
    setImportNotice,
    importBusy,
    setImportBusy,
    importCandidates,
    setImportCandidates,
    importPreviews,
    setImportPreviews,
    bulkBusy,
    setBulkBusy,
    apiBaseUrl,
    apiSession,
    setApiSession,
    apiSessionKeeper,
    apiPassword,
    setApiPassword,
    apiNotice,
    setApiNotice,
    apiUsers,
    setApiUsers,
    apiUsersLoading,
    setApiUsersLoading,
    accessError,
    setAccessError,
  };
}

export type AppState = ReturnType<typeof useAppState>;
export type { Setter };
