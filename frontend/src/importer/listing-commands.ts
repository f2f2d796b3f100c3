import { invoke } from "../ipc/invoke";

/** The two fetches the parser needs; each rejects with the command's error text. */
export interface ListingCommands {
  fetchListingHtml(url: string): Promise<string>;
  fetchImageDataUrl(url: string): Promise<string>;
}

async function textAnswer(command: "fetch_listing_html" | "fetch_image_data_url", url: string) {
  const answer = await invoke(command, { url });
  if (typeof answer !== "string") throw `${command}: the answer is not a text`;
  return answer;
}

/** The shell's fetch commands. */
export const shellListingCommands: ListingCommands = {
  fetchListingHtml: (url) => textAnswer("fetch_listing_html", url),
  fetchImageDataUrl: (url) => textAnswer("fetch_image_data_url", url),
};
