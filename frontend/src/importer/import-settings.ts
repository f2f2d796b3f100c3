import { buildValue } from "../lib/build-value";

/**
 * The importer's values fixed when the front end is built. Each can be set for a build through the
 * environment variable named beside it (read by Vite at build time); an unset or empty variable gives
 * the documented default:
 *
 * | value              | variable                    | default                   |
 * |--------------------|-----------------------------|---------------------------|
 * | configuredProvince | VITE_IMPORT_PROVINCE        | Antalya                   |
 * | configuredDistrict | VITE_IMPORT_DISTRICT        | Muratpaşa                 |
 *
 * The hosts the importer may fetch from are the desktop shell's allow-list, set when the shell is built.
 */

/** The agency's province as displayed, e.g. on imported records. */
export const configuredProvince = buildValue(import.meta.env.VITE_IMPORT_PROVINCE, "Antalya");

/** The agency's district as displayed. */
export const configuredDistrict = buildValue(import.meta.env.VITE_IMPORT_DISTRICT, "Muratpaşa");
