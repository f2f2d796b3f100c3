/**
 * The photo list with the photo at `from` taken out and put back at `to` of the shortened list
 * (0 of A, B, C, D onto 2 gives B, C, A, D). The same list when from equals to or either is outside it.
 */
export function movePhoto(images: string[], from: number, to: number): string[] {
  if (from === to || !isPosition(images, from) || !isPosition(images, to)) return images;
  const moved = [...images];
  const [photo] = moved.splice(from, 1);
  if (photo === undefined) return images;
  moved.splice(to, 0, photo);
  return moved;
}

/** One place towards the cover; nothing for the cover itself. */
export function movePhotoLeftIn(images: string[], position: number): string[] {
  return position > 0 ? movePhoto(images, position, position - 1) : images;
}

/** One place away from the cover; nothing for the last photo. */
export function movePhotoRightIn(images: string[], position: number): string[] {
  return position < images.length - 1 ? movePhoto(images, position, position + 1) : images;
}

/** The photo becomes the cover; the others keep their order behind it. */
export function makeCoverPhotoIn(images: string[], position: number): string[] {
  return position > 0 ? movePhoto(images, position, 0) : images;
}

/** The list without the photo at that position. */
export function removePhotoFrom(images: string[], position: number): string[] {
  return images.filter((_, index) => index !== position);
}

function isPosition(images: string[], index: number): boolean {
  return Number.isInteger(index) && index >= 0 && index < images.length;
}
