// The page, served from the application's own secure scheme, calls the shared workspace server over
// plain HTTP on loopback the way the workspace client does: JSON bodies, a bearer token that makes
// the browser send a preflight, and the server's CORS answers.
import assert from "node:assert/strict";
import { createServer } from "node:http";

import { appOrigin } from "./lib/app.mjs";
import { test } from "./lib/registry.mjs";
import { startWorkspaceServer } from "../../fixtures/workspace-server/server.mjs";

// One call from the page: settles with status and parsed body, or with the fetch error's text.
const pageFetch = `
  const [url, init, done] = arguments;
  fetch(url, init).then(
    async (response) => done({ status: response.status, body: await response.json() }),
    (error) => done({ error: String(error) }));`;

test(
  "the page signs up, signs in and reads records from a workspace server on loopback over HTTP",
  async ({ app }) => {
    const server = await startWorkspaceServer();
    try {
      const json = (value) => ({
        method: "POST",
        headers: { "Content-Type": "application/json" },
        body: JSON.stringify(value),
      });
      const credentials = { email: "ayse@example.com", password: "gizli-1" };

      const registered = await app.executeAsync(
        pageFetch,
        `${server.baseUrl}/auth/register`,
        json(credentials),
      );
      assert.equal(registered.error, undefined, registered.error);
      assert.equal(registered.status, 201);
      assert.equal(registered.body.user.email, credentials.email);

      const signedIn = await app.executeAsync(
        pageFetch,
        `${server.baseUrl}/auth/login`,
        json(credentials),
      );
      assert.equal(signedIn.status, 200, JSON.stringify(signedIn));
      const token = signedIn.body.accessToken;
      assert.ok(token, "the sign-in answer carries an access token");

      const wrong = await app.executeAsync(
        pageFetch,
        `${server.baseUrl}/auth/login`,
        json({ ...credentials, password: "yanlis" }),
      );
      assert.equal(wrong.status, 401, "an error answer reaches the page with its status");
      assert.equal(wrong.body.error, "E-posta veya sifre hatali.");

      const listed = await app.executeAsync(pageFetch, `${server.baseUrl}/properties`, {
        headers: { Authorization: `Bearer ${token}` },
      });
      assert.equal(listed.error, undefined, listed.error);
      assert.equal(listed.status, 200);
      assert.deepEqual(listed.body, { records: [] });

      const seen = server.state.requests.map(({ method, path, headers }) => ({
        call: `${method} ${path}`,
        origin: headers.origin,
        authorization: headers.authorization,
      }));
      const preflight = seen.find(({ call }) => call === "OPTIONS /properties");
      assert.ok(preflight, `the authorised GET was preflighted: ${JSON.stringify(seen)}`);
      assert.equal(preflight.origin, appOrigin);
      const get = seen.find(({ call }) => call === "GET /properties");
      assert.equal(get.authorization, `Bearer ${token}`);
      assert.equal(get.origin, appOrigin);
    } finally {
      await server.close();
    }
  },
  { shares: "window" },
);

test(
  "a loopback server that does not allow the page's origin is still refused by CORS",
  async ({ app }) => {
    let served = 0;
    const bare = createServer((request, response) => {
      served += 1;
      response.writeHead(200, { "Content-Type": "application/json" });
      response.end("{}");
    });
    await new Promise((resolve) => bare.listen(0, "127.0.0.1", resolve));
    try {
      const answer = await app.executeAsync(
        pageFetch,
        `http://127.0.0.1:${bare.address().port}/properties`,
        { headers: { Authorization: "Bearer x" } },
      );
      assert.ok(answer.error, `the call is refused: ${JSON.stringify(answer)}`);
      assert.equal(served, 1, "only the preflight reached the server");
    } finally {
      bare.closeAllConnections();
      await new Promise((resolve) => bare.close(resolve));
    }
  },
  { shares: "window" },
);
