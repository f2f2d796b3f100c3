import { describe, expect, it } from "vitest";

import { emptyDraft } from "../records/property-draft";
import { makeRecord } from "../testing/record-fixtures";
import {
  bulkSaveFailureNotice,
  previewsReadyNotice,
  previewsSavedNotice,
  singleImportFailureNotice,
} from "./import-notices";
import { ImportFailure } from "./import-failure";
import { bulkImportedRecord, listingKeys, overlayListing, sourceAddresses } from "./import-rules";
import type { ParsedListing } from "./import-types";

function listing(overrides: Partial<ParsedListing> = {}): ParsedListing {
  return {
    title: "Deniz manzarali daire",
    price: "4.500.000 TL",
    status: "Satilik",
    listingNo: "AB-7",
    propertyAuthorizationNo: "YB-1",
    eidsNo: "E-2",
    city: "Izmir",
    district: "Urla",
    squareMeters: "120",
    rooms: "3+1",
    bathrooms: "2",
    floor: "4",
    siteName: "Mavi Site",
    deedStatus: "Kat mulkiyeti",
    description: "Aciklama",
    images: [],
    ...overrides,
  };
}

describe("sourceAddresses", () => {
  it.each([
    [
      "  https://site.example/  ",
      [
        "https://site.example/sitemap.ashx",
        "https://site.example/sitemap.xml",
        "https://site.example/sitemap_index.xml",
      ],
    ],
    [
      "https://site.example/tr-TR/",
      [
        "https://site.example/sitemap.ashx",
        "https://site.example/sitemap.xml",
        "https://site.example/sitemap_index.xml",
      ],
    ],
    ["https://site.example/tr-tr", ["https://site.example/tr-tr"]],
    [" https://site.example/ilan/satilik/1001 ", ["https://site.example/ilan/satilik/1001"]],
  ])("%s is read from %j", (entered, expected) => {
    expect(sourceAddresses(entered)).toEqual(expected);
  });
});

describe("overlayListing", () => {
  const filled = {
    ...emptyDraft(),
    price: "1 TL",
    parking: "Acik otopark",
    elevator: "Var",
    heating: "Kombi",
    ownerName: "Ayse Kaya",
    customerNote: "Arayacak",
    images: ["data:image/png;base64,eski"],
  };

  it("writes every listing field, empty ones included, and keeps the fields a listing lacks", () => {
    const next = overlayListing(filled, listing({ price: "", status: "Kiralik" }));
    expect(next).toEqual({
      ...filled,
      ...listing({ price: "", status: "Kiralik" }),
      images: filled.images,
    });
    expect(next.price).toBe("");
  });

  it("replaces the photos only when the listing brought some", () => {
    expect(overlayListing(filled, listing()).images).toEqual(filled.images);
    const photos = ["data:image/jpeg;base64,a", "data:image/jpeg;base64,b"];
    expect(overlayListing(filled, listing({ images: photos })).images).toEqual(photos);
  });
});

describe("bulkImportedRecord", () => {
  it("takes the listing's fields and leaves parking, owner and customer details empty", () => {
    const photos = ["data:image/jpeg;base64,a"];
    const record = bulkImportedRecord(
      listing({ images: photos }),
      "id-1",
      "2025-05-05T10:00:00.000Z",
    );
    expect(record).toEqual({
      ...emptyDraft(),
      ...listing({ images: photos }),
      id: "id-1",
      createdAt: "2025-05-05T10:00:00.000Z",
    });
    expect("updatedAt" in record).toBe(false);
  });

  it.each([
    ["the title before the page's status", "Kiralik daire", "Satilik", "", "Kiralik"],
    ["the page's status when the title names neither", "Daire", "Kiralik", "satilik", "Kiralik"],
    ["the description last", "Daire", "", "Kiralik", "Kiralik"],
  ] as const)("reads the status from %s", (_, title, status, description, expected) => {
    const data = listing({ title, status: status as ParsedListing["status"], description });
    expect(bulkImportedRecord(data, "id", "now").status).toBe(expected);
  });
});

describe("listingKeys", () => {
  it("holds the trimmed, lower-cased listing numbers and never an empty one", () => {
    const records = [
      makeRecord({ listingNo: "  AB-7 " }),
      makeRecord({ listingNo: "   " }),
      makeRecord({ listingNo: "" }),
    ];
    expect([...listingKeys(records)]).toEqual(["ab-7"]);
  });
});

describe("notices", () => {
  it.each([
    [1, 0, 0, "1 ilan onizlemeye hazir."],
    [
      1,
      1,
      1,
      "1 ilan onizlemeye hazir. 1 ilan numarasi olmayan veya gecersiz ilan atlandi. 1 zaten kayitli ilan atlandi.",
    ],
    [0, 2, 0, "0 ilan onizlemeye hazir. 2 ilan numarasi olmayan veya gecersiz ilan atlandi."],
    [3, 0, 2, "3 ilan onizlemeye hazir. 2 zaten kayitli ilan atlandi."],
  ])("a preview run of %i ready, %i invalid, %i duplicate", (ready, invalid, dup, text) => {
    expect(previewsReadyNotice(ready, invalid, dup)).toBe(text);
  });

  it.each([
    [2, 0, "2 ilan kayitlara eklendi."],
    [1, 1, "1 ilan kayitlara eklendi. 1 zaten kayitli ilan atlandi."],
  ])("a save of %i created and %i skipped", (created, skipped, text) => {
    expect(previewsSavedNotice(created, skipped)).toBe(text);
  });

  it("shows the importer's own messages and never a command's error text", () => {
    expect(singleImportFailureNotice(new ImportFailure("Gecerli ilan verisi bulunamadi."))).toBe(
      "Gecerli ilan verisi bulunamadi.",
    );
    expect(singleImportFailureNotice("Adres izin listesinde degil: evil.example")).toBe(
      "Ilan aktarilamadi. Linki kontrol edin.",
    );
    expect(singleImportFailureNotice(new TypeError("x is undefined"))).toBe(
      "Ilan aktarilamadi. Linki kontrol edin.",
    );
    expect(bulkSaveFailureNotice("database is locked")).toBe("Toplu ilan aktarimi basarisiz.");
    expect(bulkSaveFailureNotice(new Error("Depolama alani dolu."))).toBe("Depolama alani dolu.");
  });
});
