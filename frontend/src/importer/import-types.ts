/** One discovered listing address offered for bulk import. */
export interface ImportCandidate {
  id: string;
  url: string;
  title: string;
  selected: boolean;
}

/** One parsed listing waiting in the bulk preview list. */
export interface ImportPreview {
  id: string;
  url: string;
  data: Record<string, unknown>;
}
