/** For tests: pictures drawn by ImageMagick, as the bytes of the file and as a data URL. */
import { withToolFolder } from "./tool-run";

export interface PictureFixture {
  bytes: Uint8Array;
  dataUrl: string;
}

/**
 * Runs `convert` with the given drawing arguments and reads back the file it writes as `output`
 * (such as "photo.jpg" or "PNG32:photo.png"); `mime` names the data URL's type.
 */
export function magickPicture(
  args: string[],
  output: string,
  mime: string,
): Promise<PictureFixture> {
  return withToolFolder((folder) => {
    const [format, name] = output.includes(":") ? output.split(":") : ["", output];
    const file = folder.path(name ?? output);
    folder.run("convert", [...args, format ? `${format}:${file}` : file]);
    const bytes = folder.node.readFileSync(file);
    let binary = "";
    for (const byte of bytes) binary += String.fromCharCode(byte);
    return { bytes: new Uint8Array(bytes), dataUrl: `data:${mime};base64,${btoa(binary)}` };
  });
}
