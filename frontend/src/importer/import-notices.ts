import { isImportFailure } from "./import-failure";

/** The import panel's own texts: command error texts never reach the panel, these stand in for them. */

export const emptySingleImportAddress = "Lutfen aktarilacak ilan linkini girin.";
export const singleImportRunning = "Ilan okunuyor...";
export const sourceUnreadable = "Kaynak okunamadi. Site veya sitemap adresini kontrol edin.";
export const singleImportDone =
  "Ilan form alanlarina aktarildi. Kontrol edip Kaydi ekle butonuna basabilirsiniz.";
export const singleImportFailed = "Ilan aktarilamadi. Linki kontrol edin.";
export const singleImportLogPrefix = "Ilan aktarilamadi:";

export const emptySearchAddress = "Lutfen XML/JSON/sitemap.ashx veya ilan liste adresini girin.";
export const searchRunning = "Ilan linkleri araniyor...";
export const noLinksFound = "Bu adreste ilan linki bulunamadi.";

export const nothingSelected = "Lutfen onizlemeye alinacak ilanlari secin.";

export const bulkSaveFailed = "Toplu ilan aktarimi basarisiz.";
export const bulkSaveLogPrefix = "Toplu ilan aktarimi basarisiz:";

/** After a single import that found several listing links: `count` of them. */
export function candidatesFromImportNotice(count: number): string {
  return `${count} ilan linki bulundu. Detayli arama ile kademeli secim yapabilirsin.`;
}

/** After a link search that found `count` (at least one) listing links. */
export function linksFoundNotice(count: number): string {
  return `${count} ilan linki bulundu. Ilk 20 kayit secili gelir, kalanlari kademeli secebilirsin.`;
}

export function previewsRunningNotice(count: number): string {
  return `${count} ilan onizlemesi hazirlaniyor...`;
}

/** The closing line of a preview run; the counts of skipped listings appear only when not zero. */
export function previewsReadyNotice(ready: number, invalid: number, duplicates: number): string {
  return joinNotices([
    `${ready} ilan onizlemeye hazir.`,
    invalid !== 0 ? `${invalid} ilan numarasi olmayan veya gecersiz ilan atlandi.` : "",
    duplicates !== 0 ? `${duplicates} zaten kayitli ilan atlandi.` : "",
  ]);
}

export function previewsSavingNotice(count: number): string {
  return `${count} ilan kayitlara ekleniyor...`;
}

/** The closing line of a preview save; the skipped count appears only when not zero. */
export function previewsSavedNotice(created: number, skipped: number): string {
  return joinNotices([
    `${created} ilan kayitlara eklendi.`,
    skipped !== 0 ? `${skipped} zaten kayitli ilan atlandi.` : "",
  ]);
}

function joinNotices(texts: string[]): string {
  return texts.filter((text) => text !== "").join(" ");
}

/**
 * The panel's line for a failed single import: the importer's own message, or a fixed text in place
 * of a command's error text (the shell rejects with plain strings) or of any other failure.
 */
export function singleImportFailureNotice(error: unknown): string {
  return isImportFailure(error) ? error.message : singleImportFailed;
}

/** The panel's line for a failed preview save: a front-end failure's message, or a fixed text for the bridge's. */
export function bulkSaveFailureNotice(error: unknown): string {
  return error instanceof Error ? error.message : bulkSaveFailed;
}
