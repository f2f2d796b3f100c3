/**
 * Lower case by the Turkish rules: I becomes dotless ı, İ (and I with a combining dot above) becomes i,
 * every other character takes its ordinary lower-case form. Written out rather than trusting
 * toLocaleLowerCase("tr"), so the web view, Chromium and Node agree whether or not the locale is there.
 */
export function turkishLowerCase(text: string): string {
  return text
    .replace(/I\u0307/g, "i")
    .replace(/I/g, "\u0131")
    .replace(/\u0130/g, "i")
    .toLowerCase();
}
