import { isObject } from "../lib/is-object";
import { textOrEmpty } from "../lib/text-or-empty";

/** A server answer read by the wire rules: its status judged, its body read as JSON. */
export interface ApiAnswer {
  ok: boolean;
  status: number;
  body: unknown;
}

/** Reads the body as JSON whatever the status; a body that is not JSON rejects with the parser's error. */
export async function readAnswer(response: Response): Promise<ApiAnswer> {
  const body: unknown = await response.json();
  return { ok: response.ok, status: response.status, body };
}

/** The failure an answer reports: its `error` field when that is a non-empty text, else `fixed`. */
export function answerFailure(body: unknown, fixed: string): Error {
  const reported = isObject(body) ? textOrEmpty(body.error) : "";
  return new Error(reported || fixed);
}

/** Throws the answer's failure unless it is OK. */
export function expectOk(answer: ApiAnswer, fixed: string): Record<string, unknown> {
  if (!answer.ok) throw answerFailure(answer.body, fixed);
  return isObject(answer.body) ? answer.body : {};
}

/** The message a caught failure carries, or empty. Never holds a token: no request text is quoted. */
export function failureMessage(error: unknown): string {
  if (typeof error === "string") return error;
  if (error instanceof Error) return error.message;
  return "";
}
