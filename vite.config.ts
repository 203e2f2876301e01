import { defineConfig } from "vite";

// The service origin is fixed at build time, the same value the host puts into
// its content security policy (CMake passes it down as TIDEWELL_SERVICE_URL).
const serviceUrl = process.env.TIDEWELL_SERVICE_URL ?? "http://127.0.0.1:187";

export default defineConfig({
  root: "web",
  base: "/",
  publicDir: false,
  define: {
    __SERVICE_URL__: JSON.stringify(serviceUrl),
  },
  esbuild: { jsx: "automatic" },
  build: {
    outDir: "../dist",
    emptyOutDir: true,
    // One script and one style sheet: the host embeds exactly three files.
    cssCodeSplit: false,
    modulePreload: false,
    assetsInlineLimit: 0,
    rollupOptions: {
      output: {
        inlineDynamicImports: true,
        entryFileNames: "assets/index-[hash].js",
        assetFileNames: "assets/index-[hash][extname]",
      },
    },
  },
  test: {
    root: ".",
    include: ["web/**/*.test.ts", "web/**/*.test.tsx"],
    environment: "jsdom",
    globals: true,
  },
});
