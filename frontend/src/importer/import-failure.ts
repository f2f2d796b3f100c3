/**
 * A failure raised by the importer itself (its own messages and the JSON parser's), as opposed to a
 * command's error text, which arrives as a plain string. The panel shows only these messages.
 */
export class ImportFailure extends Error {
  constructor(message: string) {
    super(message);
    this.name = "ImportFailure";
  }
}

/** True for a failure whose message the importer may show. */
export function isImportFailure(error: unknown): error is ImportFailure {
  return error instanceof ImportFailure;
}

/** JSON.parse whose syntax errors become ImportFailure with the parser's message. */
export function parseJsonText(text: string): unknown {
  try {
    return JSON.parse(text) as unknown;
  } catch (error) {
    throw new ImportFailure(error instanceof Error ? error.message : String(error));
  }
}
