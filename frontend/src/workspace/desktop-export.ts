import type { PropertyRecord } from "../records/property-record";
import type { CompanySettings } from "../records/company-settings";

/**
 * The body of a send-all: version, source, the moment in UTC with milliseconds ("…T…:…:….mmmZ"),
 * the company's details (logo as stored) and the records in list order, indented by two spaces.
 */
export function buildDesktopExport(
  records: readonly PropertyRecord[],
  settings: CompanySettings,
  now: Date = new Date(),
): string {
  const { companyName, consultantName, phone, email, brandColor, logo } = settings;
  return JSON.stringify(
    {
      version: 1,
      source: "desktop-mobile-export",
      exportedAt: now.toISOString(),
      company: { companyName, consultantName, phone, email, brandColor, logo },
      records,
    },
    null,
    2,
  );
}
