const dateFormat = new Intl.DateTimeFormat("tr-TR", {
  day: "2-digit",
  month: "long",
  year: "numeric",
});

/**
 * An ISO 8601 time as a Turkish date in the local time zone: "05 Mart 2025". Throws a RangeError on
 * a text that is not a valid date.
 */
export function formatDateTr(time: string): string {
  return dateFormat.format(new Date(time));
}
