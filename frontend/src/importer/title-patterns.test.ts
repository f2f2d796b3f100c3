import { describe, expect, it } from "vitest";

import { firstMatch } from "./labeled-values";
import { titleAreaPattern, titleFloorPattern, titleRoomsPattern } from "./title-patterns";

describe("the title's area, rooms and floor", () => {
  it.each([
    ["Satılık 3+1 Daire 145 m2 Zemin Kat", "145", "3+1", "Zemin Kat"],
    ["Daire 3 + 1 120 m²", "120", "3 + 1", ""],
    ["1234 5 M2", "5", "", ""],
    ["2 +\n 1 x 99m2", "99", "2 +\n 1", ""],
    ["1 2+1", "", "2+1", ""],
    ["5+ 1+2", "", "5+ 1", ""],
    ["1.5 kat", "", "", "5 kat"],
    ["10 12.kat", "", "", "12.kat"],
    ["zemin kat 2. kat", "", "", "zemin kat"],
    ["3. kat, yüksek giriş değil", "", "", "3. kat"],
    ["Yüksek Giriş 3+1", "", "3+1", "Yüksek Giriş"],
    ["12345", "", "", ""],
  ])("%j", (title, area, rooms, floor) => {
    expect(firstMatch(title, [titleAreaPattern])).toBe(area);
    expect(firstMatch(title, [titleRoomsPattern])).toBe(rooms);
    expect(firstMatch(title, [titleFloorPattern])).toBe(floor);
  });
});
