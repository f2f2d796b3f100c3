/** What the save dialog is opened with. */
export interface SaveDialogOptions {
  defaultPath?: string;
  filters?: Array<{ name: string; extensions: string[] }>;
  title?: string;
}

/** A statement for the SQL bridge: `$1`..`$n` in `query` bound to `values` in order. */
// Types, not interfaces: an argument object must fit `CallArgs`, which takes only index-signature types.
export type SqlStatementArgs = {
  db: string;
  query: string;
  values: unknown[];
};

/** The raw bytes of a file write; the path goes in a header. */
export type FileBytes = ArrayBuffer | Uint8Array;

/**
 * Every command the front end may send to the desktop shell, with the arguments it takes; a misspelt
 * name or a missing argument does not compile.
 */
export interface CommandArgs {
  "plugin:sql|load": { db: string };
  "plugin:sql|execute": SqlStatementArgs;
  "plugin:sql|select": SqlStatementArgs;
  "plugin:dialog|save": { options: SaveDialogOptions };
  "plugin:fs|write_file": FileBytes;
  "plugin:fs|write_text_file": FileBytes;
  "plugin:window|set_fullscreen": { label: string; value: boolean };
  verify_reset_code: { code: string };
  fetch_listing_html: { url: string };
  fetch_image_data_url: { url: string };
  protect_session_token: { token: string };
  unprotect_session_token: { token: string };
}

export type ShellCommand = keyof CommandArgs;

/** Arguments of a call: named JSON values, or the raw bytes of a file write. */
export type CallArgs = Record<string, unknown> | FileBytes;

export interface CallOptions {
  headers?: Record<string, string>;
}
