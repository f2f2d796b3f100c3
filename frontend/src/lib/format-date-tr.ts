// Made at the first date, not when the script loads: building a Turkish date format loads the
// locale's data, which held the web view's start-up for some 15 ms before App's first rendering.
let dateFormat: Intl.DateTimeFormat | undefined;

/**
 * An ISO 8601 time as a Turkish date in the local time zone: "05 Mart 2025". Throws a RangeError on
 * a text that is not a valid date.
 */
export function formatDateTr(time: string): string {
  dateFormat ??= new Intl.DateTimeFormat("tr-TR", {
    day: "2-digit",
    month: "long",
    year: "numeric",
  });
  return dateFormat.format(new Date(time));
}
