import { buildValue } from "../lib/build-value";

/**
 * Values fixed when the front end is built, not editable in the application. Each can be set for a
 * build through the environment variable named beside it (read by Vite at build time); an unset or
 * empty variable gives the documented default:
 *
 * | value               | variable                  | default                                      |
 * |---------------------|---------------------------|----------------------------------------------|
 * | defaultRecordQrUrl  | VITE_DEFAULT_RECORD_QR_URL   | https://www.doruvan-emlak.example/          |
 * | defaultSatilikQrUrl | VITE_DEFAULT_SATILIK_QR_URL  | https://www.doruvan-emlak.example/satilik   |
 * | defaultKiralikQrUrl | VITE_DEFAULT_KIRALIK_QR_URL  | https://www.doruvan-emlak.example/kiralik   |
 * | supportEmail        | VITE_SUPPORT_EMAIL           | destek@doruvan-emlak.example                |
 */

/** The agency web site's home page: QR target of a single-record brochure. */
export const defaultRecordQrUrl = buildValue(
  import.meta.env.VITE_DEFAULT_RECORD_QR_URL,
  "https://www.doruvan-emlak.example/",
);

/** The agency's page of properties for sale: QR target of the "Satilik" lists. */
export const defaultSatilikQrUrl = buildValue(
  import.meta.env.VITE_DEFAULT_SATILIK_QR_URL,
  "https://www.doruvan-emlak.example/satilik",
);

/** The agency's page of properties for rent: QR target of the "Kiralik" lists. */
export const defaultKiralikQrUrl = buildValue(
  import.meta.env.VITE_DEFAULT_KIRALIK_QR_URL,
  "https://www.doruvan-emlak.example/kiralik",
);

/** Technical support's address, shown in the support dialog. */
export const supportEmail = buildValue(
  import.meta.env.VITE_SUPPORT_EMAIL,
  "destek@doruvan-emlak.example",
);
