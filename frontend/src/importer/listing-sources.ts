import { ImportFailure } from "./import-failure";
import { sourceUnreadable } from "./import-notices";
import { shellListingCommands } from "./listing-commands";
import { discoverListingLinks } from "./listing-links";

/** One fetched source: its text, the address it came from and the listing links it names. */
export interface ListingSource {
  text: string;
  address: string;
  links: string[];
}

/** The address's text and links, or null when the fetch or the discovery fails (passed over silently). */
async function readSource(address: string): Promise<ListingSource | null> {
  try {
    const text = await shellListingCommands.fetchListingHtml(address);
    return { text, address, links: discoverListingLinks(text, address) };
  } catch {
    return null;
  }
}

/**
 * Reads the addresses one after another and gives the first that names a listing link; when none
 * does, the first non-empty text with no links. Fails with the importer's message when nothing
 * readable came back (the address list must not be empty).
 */
export async function readListingSource(addresses: readonly string[]): Promise<ListingSource> {
  let fallback: ListingSource | null = null;
  for (const address of addresses) {
    const source = await readSource(address);
    if (!source) continue;
    if (source.links.length > 0) return source;
    if (!fallback && source.text !== "") fallback = { ...source, links: [] };
  }
  if (!fallback) throw new ImportFailure(sourceUnreadable);
  return fallback;
}

/** The links of the first address, in order, that names any; empty when none does. */
export async function searchListingSources(addresses: readonly string[]): Promise<string[]> {
  for (const address of addresses) {
    const source = await readSource(address);
    if (source && source.links.length > 0) return source.links;
  }
  return [];
}
