// Serves the built front end on 127.0.0.1 and prints the address to open (the browser fallback).
import { startStaticServer } from "../tests/e2e/browser/static-server.mjs";

const { url } = await startStaticServer(
  new URL("../frontend/dist", import.meta.url).pathname,
  5174,
);
console.log(`Vitrova front end: ${url}`);
