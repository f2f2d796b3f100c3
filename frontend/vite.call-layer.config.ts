import { defineConfig } from "vite";

// The call layer: one script of its own, which the shell embeds and injects into the page at
// document start (src/call-layer/main.ts). Not minified, so that it reads as written in the web
// inspector; the shell compresses it.
export default defineConfig({
  build: {
    outDir: "dist-shell",
    emptyOutDir: true,
    minify: false,
    target: "es2022",
    lib: {
      entry: "src/call-layer/main.ts",
      formats: ["iife"],
      name: "callLayer",
      fileName: () => "call-layer.js",
    },
  },
});
