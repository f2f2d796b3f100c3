import { describe, expect, it } from "vitest";

import {
  makeCoverPhotoIn,
  movePhoto,
  movePhotoLeftIn,
  movePhotoRightIn,
  removePhotoFrom,
} from "./move-photo";

const photos = ["A", "B", "C", "D"];

describe("photo order", () => {
  it.each([
    ["photo 0 dropped on 2", () => movePhoto(photos, 0, 2), ["B", "C", "A", "D"]],
    ["photo 3 dropped on 1", () => movePhoto(photos, 3, 1), ["A", "D", "B", "C"]],
    ["Kapak on D", () => makeCoverPhotoIn(photos, 3), ["D", "A", "B", "C"]],
    ["left on C", () => movePhotoLeftIn(photos, 2), ["A", "C", "B", "D"]],
    ["right on B", () => movePhotoRightIn(photos, 1), ["A", "C", "B", "D"]],
    ["removing B", () => removePhotoFrom(photos, 1), ["A", "C", "D"]],
  ])("%s", (_, change, expected) => {
    expect(change()).toEqual(expected);
    expect(photos).toEqual(["A", "B", "C", "D"]);
  });

  it.each([
    ["a drop on its own place", () => movePhoto(photos, 2, 2)],
    ["a position outside the list", () => movePhoto(photos, 7, 0)],
    ["left on the cover", () => movePhotoLeftIn(photos, 0)],
    ["Kapak on the cover", () => makeCoverPhotoIn(photos, 0)],
    ["right on the last photo", () => movePhotoRightIn(photos, 3)],
  ])("%s changes nothing", (_, change) => {
    expect(change()).toBe(photos);
  });
});
