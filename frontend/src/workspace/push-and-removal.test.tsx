import { fireEvent, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { describe, expect, it, vi } from "vitest";

import { readFallbackRecords } from "../records/fallback-records";
import type { PropertyRecord } from "../records/property-record";
import type { FakeAnswer, SentRequest } from "../testing/fetch-double";
import { pathOf, stubFetch } from "../testing/fetch-double";
import { makeRecord } from "../testing/record-fixtures";
import { renderRecordsPage } from "../testing/records-page-harness";
import { apiSessionKey } from "./api-session";

const slow = { timeout: 10_000 };
const saveFailed =
  "Kayit islemi tamamlanamadi. Veritabani izinlerini veya baglantisini kontrol edin.";
const removeFailed =
  "Silme islemi tamamlanamadi. Veritabani izinlerini veya baglantisini kontrol edin.";

function storeSession() {
  localStorage.setItem(
    apiSessionKey,
    JSON.stringify({
      apiUrl: "http://sunucu.test",
      accessToken: "erisim",
      refreshToken: "yenileme",
      email: "danisman@ornek.com",
      role: "editor",
    }),
  );
}

function fillRequired() {
  const values = {
    "Ilan no": "AB-7",
    Baslik: "Deniz manzarali daire",
    Fiyat: "4.500.000 TL",
    Sehir: "Izmir",
    Ilce: "Urla",
  };
  for (const [label, value] of Object.entries(values)) {
    fireEvent.change(screen.getByLabelText(label, { selector: "input, textarea, select" }), {
      target: { value },
    });
  }
}

/** Answers a push with the record it was sent, its id kept and a server photo added. */
function pushServer(request: SentRequest): FakeAnswer {
  if (pathOf(request) !== "/properties") return { status: 404, json: {} };
  const { record } = JSON.parse(request.body!) as { record: PropertyRecord };
  return { json: { record: { ...record, images: ["https://depo.test/1.jpg"] } } };
}

function deleteButtonOf(title: string): HTMLElement {
  const card = screen.getByText(title).closest("article")!;
  return [...card.querySelectorAll("button")].find((button) => button.textContent === "Sil")!;
}

describe("a save with a shared workspace session", () => {
  it("pushes the record first and stores the server's copy", async () => {
    vi.spyOn(window, "scrollTo").mockImplementation(() => {});
    storeSession();
    const { sent } = stubFetch(pushServer);
    const page = renderRecordsPage();
    fillRequired();
    await userEvent.click(screen.getByRole("button", { name: "Kaydi ekle" }));

    await waitFor(() => expect(page.state().recordList).toHaveLength(1), slow);
    expect(sent.map(pathOf)).toEqual(["/properties"]);
    expect(page.state().recordList[0]!.images).toEqual(["https://depo.test/1.jpg"]);
    expect(readFallbackRecords().map((record) => record.images)).toEqual([
      ["https://depo.test/1.jpg"],
    ]);
  });

  it.each<[string, (sent: PropertyRecord) => unknown, Partial<PropertyRecord>]>([
    [
      "lacks fields",
      (sent) => ({ id: sent.id, listingNo: sent.listingNo, title: sent.title }),
      { price: "", city: "", images: [], status: "Satilik", ownerNote: "" },
    ],
    [
      "holds fields that are not text",
      (sent) => ({ ...sent, price: 4500000, city: null, images: "yok", status: 1, updatedAt: 5 }),
      { price: "4500000", city: "", images: [], status: "Satilik" },
    ],
  ])(
    "stores and shows a server copy that %s as a stored record would hold it",
    async (_case, copyOf, expected) => {
      vi.spyOn(window, "scrollTo").mockImplementation(() => {});
      storeSession();
      stubFetch((request) => {
        const { record } = JSON.parse(request.body!) as { record: PropertyRecord };
        return { json: { record: copyOf(record) } };
      });
      const page = renderRecordsPage();
      fillRequired();
      await userEvent.click(screen.getByRole("button", { name: "Kaydi ekle" }));

      expect(
        await screen.findByText("Deniz manzarali daire", { selector: "h3" }, slow),
      ).toBeTruthy();
      const [shown] = page.state().recordList;
      expect(shown).toMatchObject({ listingNo: "AB-7", ...expected });
      expect(shown).not.toHaveProperty("updatedAt");
      expect(readFallbackRecords()).toEqual([shown]);
      expect(page.state().notice).toBeNull();
    },
  );

  it.each<[string, FakeAnswer]>([
    ["the push is refused", { status: 403, json: { error: "Yetkiniz yok." } }],
    ["the server's copy is not an object", { json: { record: "kaydedildi" } }],
    ["the server's copy is a list", { json: { record: [{ id: "x" }] } }],
    [
      "the server's copy is another record",
      { json: { record: { id: "baska", listingNo: "AB-7", title: "Baska" } } },
    ],
  ])("stores nothing when %s", async (_case, answer) => {
    storeSession();
    stubFetch(() => answer);
    vi.spyOn(console, "error").mockImplementation(() => {});
    const page = renderRecordsPage();
    fillRequired();
    await userEvent.click(screen.getByRole("button", { name: "Kaydi ekle" }));

    expect(await screen.findByText(saveFailed, {}, slow)).toBeTruthy();
    expect(page.state().recordList).toEqual([]);
    expect(readFallbackRecords()).toEqual([]);
  });

  it("sends nothing without a session", async () => {
    vi.spyOn(window, "scrollTo").mockImplementation(() => {});
    const { sent } = stubFetch(pushServer);
    const page = renderRecordsPage();
    fillRequired();
    await userEvent.click(screen.getByRole("button", { name: "Kaydi ekle" }));
    await waitFor(() => expect(page.state().recordList).toHaveLength(1), slow);
    expect(sent).toEqual([]);
  });
});

describe("a removal with a shared workspace session", () => {
  it("removes on the server first, and keeps the record locally when that fails", async () => {
    storeSession();
    vi.spyOn(console, "error").mockImplementation(() => {});
    const kept = makeRecord({ id: "kalir", title: "Kalan villa" });
    const gone = makeRecord({ id: "gider", title: "Giden ofis" });
    const { sent } = stubFetch((request) =>
      request.url.endsWith("/kalir") ? { status: 204 } : { json: { deleted: true } },
    );
    const page = renderRecordsPage({ records: [kept, gone] });

    await userEvent.click(deleteButtonOf("Giden ofis"));
    await waitFor(() => expect(page.state().recordList).toEqual([kept]), slow);

    await userEvent.click(deleteButtonOf("Kalan villa"));
    expect(await screen.findByText(removeFailed, {}, slow)).toBeTruthy();
    expect(page.state().recordList).toEqual([kept]);
    expect(sent.map((request) => [request.method, pathOf(request)])).toEqual([
      ["DELETE", "/properties/gider"],
      ["DELETE", "/properties/kalir"],
    ]);
  });
});
