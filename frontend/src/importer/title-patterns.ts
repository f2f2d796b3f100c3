// What the title gives before the labelled values do: the area, the room count and the floor. The
// patterns with digits try only where a run of digits starts ((?:^|\D) before the digits, the group
// after it): from inside a run they fail or match just as from the run's start, so the first match
// is the same, while trying them again from every digit of a long run took quadratic time.

/** The area: digits before m² or m2 (any blanks between), e.g. "120" from "120 m²". */
export const titleAreaPattern = /(?:^|\D)(\d+)\s*m[²2]/i;

/** The room count, e.g. "3+1" or "3 + 1". */
export const titleRoomsPattern = /(?:^|\D)(\d+\s*\+\s*\d+)/;

/** The floor: digits before kat ("2. kat", "5 KAT") or one of the named ground and entrance floors. */
export const titleFloorPattern =
  /(?:^|\D)(\d+\.?\s*kat)|(zemin kat|giriş kat|giris kat|yüksek giriş|yuksek giris)/i;
