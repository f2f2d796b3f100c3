import { describe, expect, it } from "vitest";

import { stubFetch } from "../testing/fetch-double";
import type { SessionSource } from "./api-request";
import type { SharedApiSession } from "./api-session";
import { changeApiUserRole, fetchApiUsers } from "./api-users";

const session: SharedApiSession = {
  apiUrl: "http://sunucu.test",
  accessToken: "erisim",
  refreshToken: "yenileme",
  email: "yonetici@ornek.com",
  role: "admin",
  accessExpiresAt: "",
  refreshExpiresAt: "",
};
const source: SessionSource = { current: () => session, replace: () => {} };

describe("the user list from the server", () => {
  it("reads every entry's fields as text and leaves out entries that are not objects", async () => {
    stubFetch(() => ({
      json: {
        users: [
          null,
          "kullanici",
          { id: 7, email: "bir@ornek.com", role: ["admin"], createdAt: {}, extra: true },
          { id: "u2", email: "iki@ornek.com", role: "editor", createdAt: "2025-03-05T10:00:00Z" },
        ],
      },
    }));
    await expect(fetchApiUsers(source)).resolves.toEqual([
      { id: "7", email: "bir@ornek.com", role: "", createdAt: "" },
      { id: "u2", email: "iki@ornek.com", role: "editor", createdAt: "2025-03-05T10:00:00Z" },
    ]);
  });

  it("reads the changed user the same way, and fails when the answer holds none", async () => {
    stubFetch(() => ({ json: { user: { id: "u1", email: null, role: "admin" } } }));
    await expect(changeApiUserRole(source, "u1", "admin")).resolves.toEqual({
      id: "u1",
      email: "",
      role: "admin",
      createdAt: "",
    });
    stubFetch(() => ({ json: { user: "u1" } }));
    await expect(changeApiUserRole(source, "u1", "admin")).rejects.toThrow(
      "Kullanici rolu guncellenemedi.",
    );
  });
});
