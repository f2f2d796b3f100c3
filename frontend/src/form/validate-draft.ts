import type { PropertyDraft } from "../records/property-draft";

const squareMetersPattern = /^\d+([,.]\d+)?$/;

/**
 * The messages that stop a save, in their fixed order; every check runs, an empty list passes.
 * The price passes when its ASCII digits alone read as a positive number (1.250.000 TL passes, 0,00
 * does not); m2 may be empty, else digits with at most one "," or "." part and a value above zero.
 */
export function validateDraft(draft: PropertyDraft): string[] {
  const messages: string[] = [];
  if (!draft.listingNo.trim()) messages.push("Ilan no zorunlu.");
  if (!draft.title.trim()) messages.push("Baslik zorunlu.");
  if (!hasPositivePrice(draft.price)) messages.push("Fiyat sayisal bir deger icermeli.");
  if (draft.squareMeters !== "" && !isPositiveArea(draft.squareMeters)) {
    messages.push("m2 pozitif sayi olmali.");
  }
  return messages;
}

function hasPositivePrice(price: string): boolean {
  const digits = price.replace(/[^0-9]/g, "");
  return digits !== "" && Number(digits) > 0;
}

function isPositiveArea(text: string): boolean {
  return squareMetersPattern.test(text) && Number(text.replace(",", ".")) > 0;
}
