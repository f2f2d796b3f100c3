import { describe, expect, it } from "vitest";

import type { PropertyRecord, PropertyStatus } from "../records/property-record";
import { defaultSettings } from "../records/company-settings";
import { defaultKiralikQrUrl, defaultSatilikQrUrl } from "../records/build-settings";
import { makeRecord } from "../testing/record-fixtures";
import {
  noStatusRecordsNotice,
  recordsOfStatus,
  statusListFileName,
  statusQrTarget,
} from "./status-documents";

describe("status documents", () => {
  it("take every record of the status in list order, by status key", () => {
    const records = [
      makeRecord({ title: "a", status: "Kiralik" }),
      makeRecord({ title: "b", status: "Satilik" }),
      // A stored text the type does not foresee still counts by its key.
      makeRecord({ title: "c", status: " SATILIK" as PropertyStatus }),
      makeRecord({ title: "d", status: "Kiralik" }),
    ];
    const titles = (list: PropertyRecord[]) => list.map((record) => record.title);

    expect(titles(recordsOfStatus(records, "Satilik"))).toEqual(["b", "c"]);
    expect(titles(recordsOfStatus(records, "Kiralik"))).toEqual(["a", "d"]);
  });

  it.each([
    ["Satilik", 3, "pdf", "satilik-portfoy-listesi-3-kayit.pdf"],
    ["Kiralik", 3, "pdf", "kiralik-portfoy-listesi-3-kayit.pdf"],
    ["Satilik", 12, "pdf", "satilik-portfoy-listesi-12-kayit.pdf"],
    ["Satilik", 3, "xls", "satilik-portfoy-listesi-3-kayit.xls"],
    ["Kiralik", 1, "xls", "kiralik-portfoy-listesi-1-kayit.xls"],
  ] as const)("name the %s list of %i records as .%s: %s", (status, count, extension, name) => {
    expect(statusListFileName(status, count, extension)).toBe(name);
  });

  it.each([
    { status: "Satilik", setting: "https://a.example/s", target: "https://a.example/s" },
    { status: "Satilik", setting: "", target: defaultSatilikQrUrl },
    { status: "Kiralik", setting: "https://a.example/k", target: "https://a.example/k" },
    { status: "Kiralik", setting: "", target: defaultKiralikQrUrl },
  ] as const)("point the $status QR code at $target", ({ status, setting, target }) => {
    const settings = {
      ...defaultSettings(),
      satilikQrUrl: status === "Satilik" ? setting : "https://other.example/s",
      kiralikQrUrl: status === "Kiralik" ? setting : "https://other.example/k",
    };

    expect(statusQrTarget(settings, status)).toBe(target);
  });

  it.each([
    ["Satilik", "Satılık portfoyu bulunamadi."],
    ["Kiralik", "Kiralık portfoyu bulunamadi."],
  ] as const)("report a %s status without records", (status, notice) => {
    expect(noStatusRecordsNotice(status)).toBe(notice);
  });
});
