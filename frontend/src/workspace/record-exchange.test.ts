import { describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import type { FakeAnswer, SentRequest } from "../testing/fetch-double";
import { pathOf, stubFetch } from "../testing/fetch-double";
import type { CompanySettings } from "../records/company-settings";
import type { SessionSource } from "./api-request";
import type { SharedApiSession } from "./api-session";
import { buildDesktopExport } from "./desktop-export";
import {
  deleteRemoteRecord,
  fetchRemoteRecords,
  pushRecord,
  sendDesktopExport,
  uploadImage,
} from "./record-exchange";

const session: SharedApiSession = {
  apiUrl: "http://sunucu.test",
  accessToken: "erisim",
  refreshToken: "yenileme",
  email: "danisman@ornek.com",
  role: "editor",
  accessExpiresAt: "",
  refreshExpiresAt: "",
};
const source: SessionSource = { current: () => session, replace: () => {} };

const settings = {
  companyName: "Vitrova Emlak",
  consultantName: "Ayse",
  phone: "+90 555",
  email: "info@vitrova.test",
  logo: "data:image/png;base64,TE9HTw==",
  brandColor: "#123456",
  pdfTheme: "corporate",
  recordQrUrl: "",
  satilikQrUrl: "",
  kiralikQrUrl: "",
} satisfies CompanySettings;

/** Uploads answer a URL named after the order of the upload; `failAt` fails that upload. */
function uploadServer(
  failAt = 0,
  other: (request: SentRequest) => FakeAnswer = () => ({ json: {} }),
) {
  let uploads = 0;
  return (request: SentRequest): FakeAnswer => {
    if (pathOf(request) !== "/uploads/image") return other(request);
    uploads += 1;
    if (uploads === failAt) return { status: 413, json: { error: "Dosya cok buyuk." } };
    return { json: { file: { url: `https://depo.test/${uploads}.jpg` } } };
  };
}

describe("uploadImage", () => {
  it.each([
    "https://depo.test/eski.jpg",
    "data:application/pdf;base64,JVBE",
    "DATA:image/png;base64,AAAA",
  ])("keeps %j as it is and sends nothing", async (photo) => {
    const { sent } = stubFetch(uploadServer());
    await expect(uploadImage(source, photo)).resolves.toBe(photo);
    expect(sent).toHaveLength(0);
  });

  it.each<[string, FakeAnswer, string]>([
    [
      "an OK answer without a URL",
      { json: { file: { url: "" } } },
      "Resim storage alanina yuklenemedi.",
    ],
    ["a refusal with a text", { status: 500, json: { error: "Depo dolu." } }, "Depo dolu."],
  ])("fails on %s", async (_case, answer, message) => {
    stubFetch(() => answer);
    await expect(uploadImage(source, "data:image/png;base64,AAAA")).rejects.toThrow(message);
  });
});

describe("pushRecord", () => {
  it("uploads the data-URL photos in order, then sends the record and returns the server's copy", async () => {
    const stored = makeRecord({ id: "k1", images: ["https://depo.test/1.jpg"] });
    const { sent } = stubFetch(uploadServer(0, () => ({ json: { record: stored } })));
    const record = makeRecord({
      id: "k1",
      images: [
        "data:image/jpeg;base64,AA==",
        "https://eski.test/a.jpg",
        "data:image/png;base64,BB==",
      ],
    });

    await expect(pushRecord(source, record)).resolves.toEqual(stored);

    expect(sent.map(pathOf)).toEqual(["/uploads/image", "/uploads/image", "/properties"]);
    expect(JSON.parse(sent[0]!.body!)).toEqual({ dataUrl: "data:image/jpeg;base64,AA==" });
    expect(JSON.parse(sent[2]!.body!).record.images).toEqual([
      "https://depo.test/1.jpg",
      "https://eski.test/a.jpg",
      "https://depo.test/2.jpg",
    ]);
  });

  it("stops at the first failed upload: later photos and the record are not sent", async () => {
    const { sent } = stubFetch(uploadServer(2));
    const record = makeRecord({
      images: ["data:image/png;base64,1", "data:image/png;base64,2", "data:image/png;base64,3"],
    });
    await expect(pushRecord(source, record)).rejects.toThrow("Dosya cok buyuk.");
    expect(sent.map(pathOf)).toEqual(["/uploads/image", "/uploads/image"]);
  });

  it("fails with the fixed message for an OK answer without a record", async () => {
    stubFetch(() => ({ json: { ok: true } }));
    await expect(pushRecord(source, makeRecord({ images: [] }))).rejects.toThrow(
      "Kayit ortak API uzerinde kaydedilemedi.",
    );
  });
});

describe("deleteRemoteRecord", () => {
  it("percent-encodes the id in the path", async () => {
    const { sent } = stubFetch(() => ({ json: {} }));
    await deleteRemoteRecord(source, "a/b c*ş");
    expect(sent[0]!.method).toBe("DELETE");
    expect(sent[0]!.url).toBe("http://sunucu.test/properties/a%2Fb%20c*%C5%9F");
  });

  it.each<[string, FakeAnswer, string | RegExp]>([
    ["204 without a body", { status: 204 }, /JSON/],
    ["404 with a text", { status: 404, json: { error: "Kayit yok." } }, "Kayit yok."],
    ["500 without a text", { status: 500, json: {} }, "Kayit ortak API uzerinden silinemedi."],
  ])("fails on %s", async (_case, answer, message) => {
    stubFetch(() => answer);
    await expect(deleteRemoteRecord(source, "k1")).rejects.toThrow(message);
  });
});

describe("fetchRemoteRecords", () => {
  it.each<[string, unknown, number]>([
    ["a list", { records: [makeRecord(), makeRecord()] }, 2],
    ["records that are not a list", { records: { a: 1 } }, 0],
    ["no records at all", {}, 0],
  ])("reads %s", async (_case, body, count) => {
    stubFetch(() => ({ json: body }));
    await expect(fetchRemoteRecords(source)).resolves.toHaveLength(count);
  });

  it("reads every record by the stored records' conversion, and refuses one it cannot merge", async () => {
    stubFetch(() => ({
      json: { records: [{ id: "r1", listingNo: "K-1", price: 12, images: ["a.jpg", 3] }] },
    }));
    const [record] = await fetchRemoteRecords(source);
    expect(record).toMatchObject({ id: "r1", listingNo: "K-1", price: "12", title: "" });
    expect(record!.images).toEqual(["a.jpg"]);
    expect(record!.status).toBe("Satilik");

    for (const entry of [null, "kayit", { id: "r2", listingNo: 7 }]) {
      stubFetch(() => ({ json: { records: [makeRecord(), entry] } }));
      await expect(fetchRemoteRecords(source)).rejects.toThrow(TypeError);
    }
  });

  it("fails with the fixed message when refused without a text", async () => {
    stubFetch(() => ({ status: 403, json: { error: 3 } }));
    await expect(fetchRemoteRecords(source)).rejects.toThrow("Ortak API kayitlari alinamadi.");
  });
});

describe("sendDesktopExport", () => {
  it("uploads every record's photos, then sends the indented export of the uploaded copies", async () => {
    const first = makeRecord({ id: "1", images: ["data:image/png;base64,1"] });
    const second = makeRecord({ id: "2", images: ["https://eski.test/2.jpg"] });
    delete second.updatedAt;
    const { sent } = stubFetch(uploadServer(0, () => ({ json: { imported: 7 } })));

    await expect(sendDesktopExport(source, [first, second], settings)).resolves.toBe(7);

    expect(sent.map(pathOf)).toEqual(["/uploads/image", "/sync/desktop-export"]);
    const text = sent[1]!.body!;
    expect(text).toContain('\n  "version": 1,');
    const body = JSON.parse(text);
    expect(Object.keys(body)).toEqual(["version", "source", "exportedAt", "company", "records"]);
    expect(body.source).toBe("desktop-mobile-export");
    expect(body.company).toEqual({
      companyName: "Vitrova Emlak",
      consultantName: "Ayse",
      phone: "+90 555",
      email: "info@vitrova.test",
      brandColor: "#123456",
      logo: "data:image/png;base64,TE9HTw==",
    });
    expect(Object.keys(body.company)).toEqual([
      "companyName",
      "consultantName",
      "phone",
      "email",
      "brandColor",
      "logo",
    ]);
    expect(body.records.map((record: { images: string[] }) => record.images)).toEqual([
      ["https://depo.test/1.jpg"],
      ["https://eski.test/2.jpg"],
    ]);
    expect("updatedAt" in body.records[1]).toBe(false);
    // The local records keep their data URLs.
    expect(first.images).toEqual(["data:image/png;base64,1"]);
  });

  it("reports the number of records when the answer names none, and fails with the fixed message", async () => {
    stubFetch(() => ({ json: {} }));
    await expect(sendDesktopExport(source, [makeRecord({ images: [] })], settings)).resolves.toBe(
      1,
    );
    stubFetch(() => ({ status: 502, json: {} }));
    await expect(sendDesktopExport(source, [], settings)).rejects.toThrow(
      "Ortak API senkronu basarisiz oldu.",
    );
  });
});

describe("buildDesktopExport", () => {
  it.each([
    ["2025-03-05T07:08:09.000Z", "2025-03-05T07:08:09.000Z"],
    ["2025-03-05T10:08:09.120+03:00", "2025-03-05T07:08:09.120Z"],
  ])("writes the moment %s as %s", (moment, written) => {
    const body = JSON.parse(buildDesktopExport([], settings, new Date(moment)));
    expect(body.exportedAt).toBe(written);
  });
});
