import type * as Brochure from "./brochure-pdf";
import type * as StatusList from "./status-list-pdf";

// The PDF writer and its two embedded fonts are most of the script: they are fetched the first time a
// document is made, so start-up does not wait for them.

export async function buildBrochurePdf(
  ...args: Parameters<typeof Brochure.buildBrochurePdf>
): ReturnType<typeof Brochure.buildBrochurePdf> {
  return (await import("./brochure-pdf")).buildBrochurePdf(...args);
}

export async function saveBrochurePdf(
  ...args: Parameters<typeof Brochure.saveBrochurePdf>
): ReturnType<typeof Brochure.saveBrochurePdf> {
  return (await import("./brochure-pdf")).saveBrochurePdf(...args);
}

export async function saveStatusListPdf(
  ...args: Parameters<typeof StatusList.saveStatusListPdf>
): ReturnType<typeof StatusList.saveStatusListPdf> {
  return (await import("./status-list-pdf")).saveStatusListPdf(...args);
}
