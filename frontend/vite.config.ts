import react from "@vitejs/plugin-react";
import { defineConfig } from "vitest/config";

import { notoSansFonts } from "./build-plugins/noto-sans-fonts.ts";

export default defineConfig({
  plugins: [react(), notoSansFonts()],
  // The desktop shell serves the files from memory at the origin's root.
  base: "/",
  build: {
    outDir: "dist",
    assetsDir: "assets",
    emptyOutDir: true,
  },
  server: { host: "127.0.0.1", port: 5173, strictPort: true },
  test: {
    environment: "jsdom",
    include: ["src/**/*.test.{ts,tsx}"],
    setupFiles: ["src/testing/setup.ts"],
    restoreMocks: true,
    // Typing through user-event is slow on a loaded two-core machine; the default 5 s is too tight.
    testTimeout: 20000,
  },
});
