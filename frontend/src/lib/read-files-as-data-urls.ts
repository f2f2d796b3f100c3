function readOne(file: File): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      if (typeof reader.result === "string") resolve(reader.result);
      else reject(new Error(`${file.name} okunamadi.`));
    };
    reader.onerror = () => reject(new Error(`${file.name} okunamadi.`));
    reader.readAsDataURL(file);
  });
}

/**
 * Reads every file at once as a data URL and lists the results in input order, whatever order the
 * reads finish in. Fails with "<name> okunamadi." of the first read that fails. No files: empty list.
 */
export async function readFilesAsDataUrls(
  files: ArrayLike<File> | null | undefined,
): Promise<string[]> {
  if (!files || files.length === 0) return [];
  return Promise.all(Array.from(files, readOne));
}
