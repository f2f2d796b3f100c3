import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { Plugin } from "vite";

const moduleId = "virtual:noto-sans-fonts";
const resolvedId = `\0${moduleId}`;

/** Where Debian's fonts-noto-core puts the faces (scripts/bootstrap installs it). */
export const notoSansDirectory = "/usr/share/fonts/truetype/noto";

/** The file's standard base64 text with a "." after every 120 characters. */
function dottedBase64(path: string): string {
  const base64 = readFileSync(path).toString("base64");
  const pieces: string[] = [];
  for (let start = 0; start < base64.length; start += 120)
    pieces.push(base64.slice(start, start + 120));
  return pieces.join(".");
}

/**
 * Serves the module "virtual:noto-sans-fonts" with the two faces that the PDFs embed, read from the
 * system's font folder at build and test time, so no font file is kept in the repository.
 */
export function notoSansFonts(directory: string = notoSansDirectory): Plugin {
  const faces = {
    notoSansRegular: join(directory, "NotoSans-Regular.ttf"),
    notoSansBold: join(directory, "NotoSans-Bold.ttf"),
  };
  return {
    name: "noto-sans-fonts",
    resolveId(id) {
      return id === moduleId ? resolvedId : undefined;
    },
    load(id) {
      if (id !== resolvedId) return undefined;
      const lines = Object.entries(faces).map(([name, path]) => {
        let text: string;
        try {
          text = dottedBase64(path);
        } catch (error) {
          throw new Error(
            `${path} cannot be read (${String(error)}); install fonts-noto-core (scripts/bootstrap)`,
          );
        }
        this.addWatchFile(path);
        return `export const ${name} = ${JSON.stringify(text)};`;
      });
      return lines.join("\n");
    },
  };
}
