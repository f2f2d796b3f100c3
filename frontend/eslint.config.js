import js from "@eslint/js";
import reactHooks from "eslint-plugin-react-hooks";
import globals from "globals";
import tseslint from "typescript-eslint";

// The front end's folders by role: an area holds one part of the screens; a shared folder holds what
// several areas use. Areas and shared folders import only from shared folders (their tests also from
// testing/); app/ composes the areas and may import from every folder, as may testing/.
const areas = [
  "account",
  "documents",
  "form",
  "importer",
  "owners",
  "portfolio",
  "settings",
  "workspace",
];
const sharedFolders = ["lib", "ipc", "records", "ui"];
const testFiles = "*.test.{ts,tsx}";

/** The rule that keeps the modules of `folder` away from the folders named. */
function importsOnlyShared(folder, { fromTests }) {
  const barred = [...areas.filter((area) => area !== folder), "app"];
  if (!fromTests) barred.push("testing");
  const shared = sharedFolders.map((name) => `${name}/`).join(", ");
  return {
    "no-restricted-imports": [
      "error",
      {
        patterns: [
          {
            group: barred.flatMap((name) => [`../${name}`, `../${name}/**`]),
            message: `${folder}/ imports only from ${shared}${fromTests ? " and testing/" : ""}: move what several areas share to one of them.`,
          },
        ],
      },
    ],
  };
}

export default tseslint.config(
  { ignores: ["dist", "dist-shell", "node_modules"] },
  {
    files: ["**/*.{ts,tsx}"],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: { ecmaVersion: 2022, globals: globals.browser },
    plugins: { "react-hooks": reactHooks },
    rules: {
      "react-hooks/rules-of-hooks": "error",
      "react-hooks/exhaustive-deps": "warn",
      "@typescript-eslint/consistent-type-imports": "error",
      "@typescript-eslint/no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
    },
  },
  // The shell's call layer, a script of its own, uses only what the shared folders hold.
  {
    files: ["src/call-layer/**/*.ts"],
    rules: importsOnlyShared("call-layer", { fromTests: true }),
  },
  ...[...areas, ...sharedFolders].flatMap((folder) => [
    {
      files: [`src/${folder}/**/*.{ts,tsx}`],
      rules: importsOnlyShared(folder, { fromTests: false }),
    },
    {
      files: [`src/${folder}/**/${testFiles}`],
      rules: importsOnlyShared(folder, { fromTests: true }),
    },
  ]),
);
