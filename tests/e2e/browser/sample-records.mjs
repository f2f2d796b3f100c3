// Records of three listings with photos, the signed-in start over them and a picture file to choose,
// for the browser tests.
import { openApp, signedInStorage } from "./harness.mjs";

/** A small picture of its own for each record, so cards and the gallery show real photos. */
function photo(hue) {
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 300">` +
    `<rect width="400" height="300" fill="hsl(${hue} 35% 72%)"/>` +
    `<path d="M80 230 200 110l120 120z" fill="hsl(${hue} 30% 45%)"/>` +
    `<rect x="160" y="170" width="80" height="60" fill="hsl(${hue} 25% 92%)"/></svg>`;
  return `data:image/svg+xml;base64,${Buffer.from(svg).toString("base64")}`;
}

/** A tiny picture file of one colour, as a file chooser would hand it to the page. */
export function pictureFile(hue) {
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4 3">` +
    `<rect width="4" height="3" fill="hsl(${hue} 40% 60%)"/></svg>`;
  return { name: `photo-${hue}.svg`, mimeType: "image/svg+xml", buffer: Buffer.from(svg) };
}

function record(fields) {
  const empty = Object.fromEntries(
    [
      "propertyAuthorizationNo",
      "eidsNo",
      "squareMeters",
      "rooms",
      "bathrooms",
      "floor",
      "parking",
      "elevator",
      "heating",
      "siteName",
      "deedStatus",
      "ownerName",
      "ownerPhone",
      "ownerEmail",
      "ownerNote",
      "customerName",
      "customerPhone",
      "customerEmail",
      "customerNote",
      "description",
    ].map((key) => [key, ""]),
  );
  return { ...empty, images: [], ...fields };
}

// Newest first, as the store keeps them; titles agree with the statuses so nothing is corrected.
export const threeRecords = [
  record({
    id: "rec-1",
    listingNo: "TL-1042",
    title: "Moda sahilinde satilik 3+1 daire",
    price: "12.500.000 TL",
    city: "Istanbul",
    district: "Kadikoy",
    status: "Satilik",
    squareMeters: "145",
    rooms: "3+1",
    bathrooms: "2",
    floor: "4",
    propertyAuthorizationNo: "YT-2231",
    eidsNo: "E-88412",
    description: "Deniz manzarali, yeni boyanmis, asansorlu binada genis daire.",
    images: [photo(28), photo(200), photo(120)],
    createdAt: "2026-03-03T09:00:00.000Z",
  }),
  record({
    id: "rec-2",
    listingNo: "TL-1041",
    title: "Cankaya merkezde kiralik ofis",
    price: "45.000 TL",
    city: "Ankara",
    district: "Cankaya",
    status: "Kiralik",
    squareMeters: "90",
    rooms: "2+1",
    bathrooms: "1",
    floor: "2",
    siteName: "Merkez Is Hani",
    images: [photo(210)],
    createdAt: "2026-03-02T09:00:00.000Z",
  }),
  record({
    id: "rec-3",
    listingNo: "TL-1040",
    title: "Bahceli mustakil ev",
    price: "8.750.000 TL",
    city: "Izmir",
    district: "Urla",
    status: "Kiralik",
    squareMeters: "210",
    rooms: "4+1",
    bathrooms: "3",
    floor: "Bahce",
    createdAt: "2026-03-01T09:00:00.000Z",
  }),
];

export async function openSignedIn(page, baseUrl, records = []) {
  await openApp(page, baseUrl, {
    ...signedInStorage(),
    "vitrova-records": JSON.stringify(records),
  });
  await page.locator(".app-toolbar").waitFor();
}

export async function openRecordsWithThree(page, baseUrl) {
  await openSignedIn(page, baseUrl, threeRecords);
  await page.locator(".listing-card").nth(2).waitFor();
}
