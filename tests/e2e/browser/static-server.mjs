// Serves the built front end on 127.0.0.1 the way the desktop shell does: exact paths, then the entry
// page for anything unknown.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";

const types = {
  ".html": "text/html",
  ".js": "text/javascript",
  ".css": "text/css",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

export async function startStaticServer(root, port = 0) {
  const server = createServer(async (request, response) => {
    let path;
    try {
      path = decodeURIComponent(new URL(request.url ?? "/", "http://x").pathname);
    } catch {
      path = "/";
    }
    const relative = normalize(path).replace(/^([/\\])+/, "");
    const candidates = [relative || "index.html", "index.html"];
    for (const candidate of candidates) {
      if (candidate.startsWith("..")) continue;
      try {
        const body = await readFile(join(root, candidate));
        response.writeHead(200, {
          "Content-Type": types[extname(candidate)] ?? "application/octet-stream",
        });
        response.end(body);
        return;
      } catch {
        // try the next candidate
      }
    }
    response.writeHead(404).end();
  });
  await new Promise((resolve) => server.listen(port, "127.0.0.1", resolve));
  const { port: bound } = server.address();
  return { server, url: `http://127.0.0.1:${bound}/` };
}
