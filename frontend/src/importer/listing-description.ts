import { turkishLowerCase } from "../lib/turkish-lower-case";
import { htmlToText } from "./html-text";
import { configuredDistrict, configuredProvince } from "./import-settings";
import { collapse, escapePattern } from "./import-text";

const furnitureLine =
  /detayli ara|detaylı ara|iletişim|iletisim|emlak danışmanı|emlak danismani|benzer ilan/i;
const categoryLine =
  /^(satilik|kiralik|konut|bina|daire|müstakil ev|mustakil ev|villa|ticari|dükkan|dukkan|arsa)$/i;

function placePattern(province: string, district: string): RegExp {
  const p = escapePattern(province);
  const d = escapePattern(district);
  return new RegExp(`${d}-${p}|${p}-${d}`, "i");
}

/**
 * Up to 12 description lines of the text, joined by line feeds: the lines after the first
 * "Açıklama" heading (all when there is none), without the title, page furniture, bare category
 * words, address lines naming district-province with a number, and bare numbers. May be empty.
 */
export function cleanDescriptionLines(
  text: string,
  title: string,
  province: string = configuredProvince,
  district: string = configuredDistrict,
): string {
  const titleKey = turkishLowerCase(collapse(title));
  let lines = text
    .split("\n")
    .map((line) => line.trim())
    .filter((line) => line !== "");
  const heading = lines.findIndex((line) => /açıklama|aciklama/i.test(line));
  if (heading >= 0) lines = lines.slice(heading + 1);
  const place = placePattern(province, district);
  const kept = lines.filter((line) => {
    const plain = collapse(line);
    const key = turkishLowerCase(plain);
    if (plain === "" || key === titleKey) return false;
    if (furnitureLine.test(key) || categoryLine.test(key)) return false;
    if (place.test(key) && /\d{3,}/.test(key)) return false;
    return !/^\d{3,}$/.test(plain);
  });
  return kept.slice(0, 12).join("\n").trim();
}

/**
 * The description of a listing page: the lines of its itemprop="description" block (the one with class
 * "detayaciklama" first), read as HTML and then as plain text, else those of the whole page text.
 */
export function findDescription(doc: Document, pageText: string, title: string): string {
  const element =
    doc.querySelector('.detayaciklama[itemprop="description"]') ??
    doc.querySelector('[itemprop="description"]');
  if (element) {
    const fromHtml = cleanDescriptionLines(htmlToText(element.innerHTML), title);
    if (fromHtml !== "") return fromHtml;
    const fromText = cleanDescriptionLines(element.textContent ?? "", title);
    if (fromText !== "") return fromText;
  }
  return cleanDescriptionLines(pageText, title);
}
