import { afterAll, beforeAll, describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import type { SessionSource } from "./api-request";
import { apiAuthCall, apiRequest, logoutApi } from "./api-request";
import type { SharedApiSession } from "./api-session";
import { changeApiUserRole, fetchApiUsers } from "./api-users";
import { mergeRecordLists } from "./record-merge";
import {
  deleteRemoteRecord,
  fetchRemoteRecords,
  pushRecord,
  sendDesktopExport,
} from "./record-exchange";

interface ServerProcess {
  stdout: { on(event: "data", listener: (chunk: unknown) => void): void };
  once(event: "exit", listener: (code: number | null) => void): void;
  kill(): boolean;
}

// Node's process module by a name TypeScript does not resolve: its types would pull Node's globals
// into the browser program. The fixture runs as its own process, since Vite serves no file outside
// the front end's folder.
const childProcessModule = "node:child_process";
const { spawn } = (await import(/* @vite-ignore */ childProcessModule)) as {
  spawn(command: string, args: string[]): ServerProcess;
};
const serverPath = "../../../tests/fixtures/workspace-server/server.mjs";

let server: ServerProcess;
let baseUrl = "";

/** Starts the fixture on a free loopback port and resolves with its address once it listens. */
function startServer(): Promise<string> {
  server = spawn("node", [new URL(serverPath, import.meta.url).pathname, "0"]);
  return new Promise((resolve, reject) => {
    let output = "";
    server.stdout.on("data", (chunk) => {
      output += String(chunk);
      const address = /on (http:\/\/127\.0\.0\.1:\d+)/.exec(output);
      if (address) resolve(address[1]!);
    });
    server.once("exit", (code) => reject(new Error(`workspace server ended with ${code}`)));
  });
}

beforeAll(async () => {
  baseUrl = await startServer();
});
afterAll(() => {
  server.kill();
});

/** The fixture's own test hooks, reached over HTTP since it runs in another process. */
async function fixture(action: "expire-access-tokens" | "requests"): Promise<unknown> {
  const response = await fetch(`${baseUrl}/__test/${action}`, { method: "POST" });
  return response.json();
}

function sourceFrom(session: SharedApiSession): SessionSource {
  let inForce = session;
  return { current: () => inForce, replace: (next) => (inForce = next) };
}

describe("the client against a shared workspace server on loopback", () => {
  it("signs up, exchanges records, renews an expired token once and signs out", async () => {
    const credentials = { email: "yonetici@ornek.com", password: "gizli" };
    await expect(apiAuthCall(baseUrl, "/auth/login", credentials)).rejects.toThrow(
      "E-posta veya sifre hatali.",
    );
    const session = await apiAuthCall(`${baseUrl}/`, "/auth/register", credentials);
    expect(session).toMatchObject({
      apiUrl: baseUrl,
      email: credentials.email,
      role: "admin",
    });
    const source = sourceFrom(session);

    const record = makeRecord({
      id: "kayit/1",
      listingNo: "AB-1",
      images: ["data:image/png;base64,QUJD", "https://eski.test/a.jpg"],
    });
    const stored = await pushRecord(source, record);
    expect(stored.images).toEqual([`${baseUrl}/files/1`, "https://eski.test/a.jpg"]);

    await fixture("expire-access-tokens");
    const remote = await fetchRemoteRecords(source);
    expect(remote).toEqual([stored]);
    const renewed = source.current()!;
    expect(renewed.accessToken).not.toBe(session.accessToken);
    const paths = (await fixture("requests")) as string[];
    expect(paths.filter((path) => path === "POST /auth/refresh")).toHaveLength(1);

    const local = makeRecord({ id: "yerel", listingNo: " ab-1 " });
    expect(mergeRecordLists([local], remote)).toEqual([stored]);

    await expect(sendDesktopExport(source, [stored, local], { ...exportSettings })).resolves.toBe(
      2,
    );

    const users = await fetchApiUsers(source);
    expect(users.map((user) => user.email)).toEqual([credentials.email]);
    const changed = await changeApiUserRole(source, users[0]!.id, "editor");
    expect(changed.role).toBe("editor");

    await deleteRemoteRecord(source, "kayit/1");
    await expect(deleteRemoteRecord(source, "kayit/1")).rejects.toThrow("Kayit bulunamadi.");
    expect(((await fixture("requests")) as string[]).at(-2)).toBe("DELETE /properties/kayit%2F1");

    await logoutApi(renewed);
    // Both tokens are gone: the request is answered 401 and the renewal after it is refused.
    await expect(apiRequest(sourceFrom(renewed), "/properties")).rejects.toThrow(
      "Yenileme anahtari gecersiz.",
    );
  });
});

const exportSettings = {
  companyName: "Vitrova Emlak",
  consultantName: "",
  phone: "",
  email: "",
  logo: "",
  brandColor: "#000000",
  pdfTheme: "corporate",
  recordQrUrl: "",
  satilikQrUrl: "",
  kiralikQrUrl: "",
};
