import type { PropertyRecord, PropertyStatus } from "../records/property-record";
import type { CompanySettings } from "../records/company-settings";
import { defaultKiralikQrUrl, defaultSatilikQrUrl } from "../records/build-settings";
import { statusKey, statusLabel } from "../records/status-rules";

/**
 * Every record whose status has the key of `status`, in list order. The search of the list plays no
 * part: a status document holds the whole portfolio of that status.
 */
export function recordsOfStatus(
  records: PropertyRecord[],
  status: PropertyStatus,
): PropertyRecord[] {
  const key = statusKey(status);
  return records.filter((record) => statusKey(record.status) === key);
}

/** "satilik-portfoy-listesi-3-kayit.pdf" and the like; `extension` without its dot. */
export function statusListFileName(
  status: PropertyStatus,
  count: number,
  extension: "pdf" | "xls",
): string {
  const prefix = status === "Satilik" ? "satilik" : "kiralik";
  return `${prefix}-portfoy-listesi-${count}-kayit.${extension}`;
}

/** The web page of a status's portfolio: the setting, or its built-in default when that is empty. */
export function statusQrTarget(settings: CompanySettings, status: PropertyStatus): string {
  if (status === "Satilik") return settings.satilikQrUrl || defaultSatilikQrUrl;
  return settings.kiralikQrUrl || defaultKiralikQrUrl;
}

/** The notice of a status document asked for while no record has that status. */
export function noStatusRecordsNotice(status: PropertyStatus): string {
  return `${statusLabel(status)} portfoyu bulunamadi.`;
}
