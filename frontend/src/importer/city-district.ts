import { configuredDistrict, configuredProvince } from "./import-settings";
import { containsName } from "./import-text";

/**
 * The agency's own place when the title or page names it: the district when its name occurs, the
 * province when its or the district's name occurs (case-insensitive); each otherwise empty.
 */
export function detectCityDistrict(
  pageText: string,
  title: string,
  province: string = configuredProvince,
  district: string = configuredDistrict,
): { city: string; district: string } {
  const haystack = `${title}\n${pageText}`;
  const hasDistrict = containsName(haystack, district);
  return {
    city: hasDistrict || containsName(haystack, province) ? province : "",
    district: hasDistrict ? district : "",
  };
}
