/** For tests: the streams of a finished PDF file, read from its bytes. */

export interface PdfStream {
  /** The stream's dictionary as written, between "<<" and ">>". */
  dictionary: string;
  /** The stream's bytes as stored in the file, still encoded by its filters. */
  data: Uint8Array;
}

/** A name or number entry of a dictionary, such as "/Filter" or "/Width"; undefined when absent. */
export function dictionaryEntry(dictionary: string, key: string): string | undefined {
  return new RegExp(`${key}\\s+(/\\w+|\\d+)`).exec(dictionary)?.[1];
}

/** Every stream object of the file, in file order, its length taken from the dictionary's /Length. */
export function pdfStreams(file: Uint8Array): PdfStream[] {
  // One character per byte, so that text offsets are byte offsets.
  let text = "";
  for (const byte of file) text += String.fromCharCode(byte);
  // An object's dictionary followed by "stream"; an object that ends first holds no stream.
  const header = /\d+ 0 obj\s*<<((?:(?!endobj)[\s\S])*?)>>\s*stream\r?\n/g;
  const streams: PdfStream[] = [];
  for (let match = header.exec(text); match; match = header.exec(text)) {
    const dictionary = match[1] ?? "";
    const length = Number(dictionaryEntry(dictionary, "/Length"));
    const start = match.index + match[0].length;
    streams.push({ dictionary, data: file.slice(start, start + length) });
    // Go on after the data, which may hold any bytes.
    header.lastIndex = start + length;
  }
  return streams;
}
