import type * as ListingParse from "./parse-listing-source";

// The page, feed and JSON readers (with the HTML entity tables) are fetched the first time a source
// is read, so start-up does not wait for them.
export async function parseListingSource(
  ...args: Parameters<typeof ListingParse.parseListingSource>
): ReturnType<typeof ListingParse.parseListingSource> {
  return (await import("./parse-listing-source")).parseListingSource(...args);
}
