import type { PictureType } from "./picture-signature";
import { pictureTypeOf, signatureLength } from "./picture-signature";
import { readFilesAsDataUrls } from "./read-files-as-data-urls";

/** The chosen files that are pictures, as data URLs, and the names of those that are not. */
export interface ReadPictures {
  pictures: string[];
  refused: string[];
}

function readHead(file: File): Promise<Uint8Array> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      if (reader.result instanceof ArrayBuffer) resolve(new Uint8Array(reader.result));
      else reject(new Error(`${file.name} okunamadi.`));
    };
    reader.onerror = () => reject(new Error(`${file.name} okunamadi.`));
    reader.readAsArrayBuffer(file.slice(0, signatureLength));
  });
}

/** The notice for chosen files that are no pictures: "a.jpg, b.txt gorsel dosyasi degil.". */
export function notPictureNotice(names: readonly string[]): string {
  return `${names.join(", ")} gorsel dosyasi degil.`;
}

/**
 * Reads the files that are pictures by their own bytes (whatever their names or declared types say)
 * as data URLs of the type their bytes show, in input order, and names the others. Every file's start
 * is read at once, then every picture at once; a failing read fails the whole with "<name>
 * okunamadi.", as `readFilesAsDataUrls` does.
 */
export async function readPictureFiles(
  files: ArrayLike<File> | null | undefined,
): Promise<ReadPictures> {
  const chosen = files ? Array.from(files) : [];
  const types: Array<PictureType | null> = await Promise.all(
    chosen.map(async (file) => pictureTypeOf(await readHead(file))),
  );
  const pictures: File[] = [];
  const refused: string[] = [];
  chosen.forEach((file, index) => {
    const type = types[index];
    // The same bytes under the type they show, so the data URL names what it holds.
    if (type) pictures.push(new File([file], file.name, { type }));
    else refused.push(file.name);
  });
  return { pictures: await readFilesAsDataUrls(pictures), refused };
}
