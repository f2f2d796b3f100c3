/** Every command the front end may send to the desktop shell; a misspelt name does not compile. */
export type ShellCommand =
  | "plugin:sql|load"
  | "plugin:sql|execute"
  | "plugin:sql|select"
  | "plugin:dialog|save"
  | "plugin:fs|write_file"
  | "plugin:fs|write_text_file"
  | "plugin:window|set_fullscreen"
  | "verify_reset_code"
  | "fetch_listing_html"
  | "fetch_image_data_url"
  | "protect_session_token"
  | "unprotect_session_token";

/** Arguments of a call: named JSON values, or the raw bytes of a file write. */
export type CallArgs = Record<string, unknown> | ArrayBuffer | Uint8Array;

export interface CallOptions {
  headers?: Record<string, string>;
}
