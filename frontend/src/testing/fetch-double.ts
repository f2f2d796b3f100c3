import { vi } from "vitest";

/** One request as the code under test sent it. */
export interface SentRequest {
  method: string;
  url: string;
  headers: Record<string, string>;
  body: string | undefined;
}

/** An answer: a status and a body (JSON-encoded unless it is already text). */
export interface FakeAnswer {
  status?: number;
  json?: unknown;
  text?: string;
}

type Responder = (request: SentRequest) => FakeAnswer | Promise<FakeAnswer>;

/**
 * Replaces the global fetch: each request goes to `respond`, and every request is kept in `sent`. A
 * responder that throws stands for an unreachable server.
 */
export function stubFetch(respond: Responder) {
  const sent: SentRequest[] = [];
  const spy = vi.spyOn(globalThis, "fetch").mockImplementation(async (input, init = {}) => {
    const headers: Record<string, string> = {};
    new Headers(init.headers).forEach((value, name) => (headers[name] = value));
    const request: SentRequest = {
      method: init.method ?? "GET",
      url: String(input),
      headers,
      body: typeof init.body === "string" ? init.body : undefined,
    };
    sent.push(request);
    const answer = await respond(request);
    const body = answer.text ?? (answer.json === undefined ? null : JSON.stringify(answer.json));
    return new Response(body, { status: answer.status ?? 200 });
  });
  return { sent, spy };
}

/** The path of a sent request, after its server's address. */
export function pathOf(request: SentRequest): string {
  const url = new URL(request.url);
  return url.pathname;
}
