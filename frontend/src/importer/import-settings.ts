/**
 * The importer's values fixed when the front end is built. Each can be set for a build through the
 * environment variable named beside it (read by Vite at build time); an unset or empty variable gives
 * the documented default:
 *
 * | value              | variable                    | default                   |
 * |--------------------|-----------------------------|---------------------------|
 * | configuredProvince | VITE_IMPORT_PROVINCE        | Antalya                   |
 * | configuredDistrict | VITE_IMPORT_DISTRICT        | Muratpaşa                 |
 * | listingHosts[0]    | VITE_LISTING_HOST_WEB       | doruvan-emlak.example     |
 * | listingHosts[1]    | VITE_LISTING_HOST_WWW       | www.doruvan-emlak.example |
 * | listingHosts[2]    | VITE_LISTING_HOST_PROVIDER  | ilan-saglayici.example    |
 *
 * The hosts' defaults are the desktop shell's (CMake VITROVA_LISTING_HOST_*); the shell's allow-list is
 * what is enforced, so a build changing one should change both.
 */

function buildValue(value: unknown, fallback: string): string {
  return typeof value === "string" && value.trim() !== "" ? value.trim() : fallback;
}

/** The agency's province as displayed, e.g. on imported records. */
export const configuredProvince = buildValue(import.meta.env.VITE_IMPORT_PROVINCE, "Antalya");

/** The agency's district as displayed. */
export const configuredDistrict = buildValue(import.meta.env.VITE_IMPORT_DISTRICT, "Muratpaşa");

/** The agency's web host, the same with "www.", and its listing provider's host. */
export const listingHosts: readonly [string, string, string] = [
  buildValue(import.meta.env.VITE_LISTING_HOST_WEB, "doruvan-emlak.example"),
  buildValue(import.meta.env.VITE_LISTING_HOST_WWW, "www.doruvan-emlak.example"),
  buildValue(import.meta.env.VITE_LISTING_HOST_PROVIDER, "ilan-saglayici.example"),
];
