export type GalleryDirection = "next" | "prev";

/** The position one step from `index` among `count` photos (at least 1), wrapping at both ends. */
export function steppedGalleryIndex(
  index: number,
  count: number,
  direction: GalleryDirection,
): number {
  const n = Math.max(1, count);
  return direction === "next" ? (index + 1) % n : (index - 1 + n) % n;
}
