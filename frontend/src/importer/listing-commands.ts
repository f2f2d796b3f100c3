import { invokeForText } from "../ipc/invoke-for-text";

/** The two fetches the parser needs; each rejects with the command's error text. */
export interface ListingCommands {
  fetchListingHtml(url: string): Promise<string>;
  fetchImageDataUrl(url: string): Promise<string>;
}

/** The shell's fetch commands. */
export const shellListingCommands: ListingCommands = {
  fetchListingHtml: (url) => invokeForText("fetch_listing_html", { url }),
  fetchImageDataUrl: (url) => invokeForText("fetch_image_data_url", { url }),
};
