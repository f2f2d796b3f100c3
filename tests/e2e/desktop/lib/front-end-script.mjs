// Front-end modules built by Vite, as the application's own build makes them, into one script that
// a driven page can run: it sets `window[name]` to the modules' exports.
import { createRequire } from "node:module";
import { join } from "node:path";

const entry = "front-end-script-entry.js";
const resolved = "\0front-end-script-entry";

/**
 * The script of `exports`: lines of an entry module (`export { a } from "/abs/path.ts";`), resolved
 * with `frontend`'s packages and settings.
 */
export async function frontEndScript(frontend, name, exports) {
  const { build } = createRequire(join(frontend, "package.json"))("vite");
  const output = await build({
    root: frontend,
    configFile: false,
    logLevel: "silent",
    plugins: [
      {
        name: "front-end-script-entry",
        // Vite takes a library's entry as a path under its root.
        resolveId: (id) => (id.endsWith(entry) ? resolved : null),
        load: (id) => (id === resolved ? exports.join("\n") : null),
      },
    ],
    build: {
      write: false,
      minify: true,
      lib: { entry, formats: ["iife"], name, fileName: () => "script.js" },
    },
  });
  const [{ output: chunks }] = Array.isArray(output) ? output : [output];
  const code = chunks.find((chunk) => chunk.type === "chunk").code;
  // The driver runs a script as a function's body, where the bundle's variable stays local.
  return `${code}; window[${JSON.stringify(name)}] = ${name};`;
}

/** An entry line re-exporting `names` from the module at `path`. */
export const reexport = (names, path) =>
  `export { ${names.join(", ")} } from ${JSON.stringify(path)};`;
