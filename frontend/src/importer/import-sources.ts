import type { ImportCandidate } from "./import-types";
import { parseAbsoluteUrl } from "./listing-urls";

/** How many candidates come ticked; the rest are ticked by hand, step by step. */
const preselectedCount = 20;

/**
 * The candidate list of the addresses, in order: id "k-address", the segment before the last one
 * (hyphens made spaces) as the title, the first 20 ticked.
 */
export function toImportCandidates(addresses: readonly string[]): ImportCandidate[] {
  return addresses.map((url, index) => {
    const pieces = url.split("/").filter((piece) => piece !== "");
    return {
      id: `${index}-${url}`,
      url,
      title: (pieces.at(-2) ?? "").replace(/-/g, " "),
      selected: index < preselectedCount,
    };
  });
}

/** Whether the address looks like a sitemap or feed (.xml, .json, sitemap, ashx, feed). */
export function isFeedUrl(address: string): boolean {
  return (
    /\.(xml|json)(?:$|[?#])/i.test(address) || /(?:sitemap|ashx|feed)(?:$|[/?#._-])/i.test(address)
  );
}

/** The site's three sitemap addresses (on the address's origin); the address alone when unparsable. */
export function sitemapCandidates(address: string): string[] {
  const url = parseAbsoluteUrl(address);
  if (!url) return [address];
  return ["/sitemap.ashx", "/sitemap.xml", "/sitemap_index.xml"].map((path) => url.origin + path);
}

/** Whether the address is the site's root: its path, trailing "/" removed, is empty or "/tr-TR". */
export function isSiteRootUrl(address: string): boolean {
  const url = parseAbsoluteUrl(address);
  if (!url) return false;
  const path = url.pathname.replace(/\/+$/, "");
  return path === "" || path === "/tr-TR";
}
