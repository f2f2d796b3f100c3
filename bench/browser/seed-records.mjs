// The benchmark's portfolio: N records of four photos each, handed to the page as its stored record list.
//
// A thousand records of four ~100 KB photos are about 400 MB of text, far beyond web storage's quota
// (5 MB or so in Chromium), so the page's own `localStorage.getItem("vitrova-records")` is answered from
// records built inside the page before any of its scripts run. The application reads and parses that
// text exactly as it would the stored list; writes under the key are kept in the page as well.

/** Page side, self-contained: builds the records and puts them and the signed-in session in place. */
function seedPage({ count, photoTails, session }) {
  const districts = [
    "Zeytinburnu",
    "Kadikoy",
    "Besiktas",
    "Uskudar",
    "Sisli",
    "Maltepe",
    "Atasehir",
    "Bakirkoy",
    "Sariyer",
    "Pendik",
    "Kartal",
    "Fatih",
  ];
  const features = ["Genis", "Ferah", "Bahceli", "Yeni yapim", "Asansorlu", "Bakimli", "Otoparkli"];
  const people = [
    "Ayse Kaya",
    "Mehmet Demir",
    "Elif Sahin",
    "Can Yildirim",
    "Fatma Celik",
    "Ahmet Aydin",
  ];
  const heating = ["Kombi", "Yerden isitma", "Klima", "Kat kaloriferi"];
  const sites = ["", "Gunes Sitesi", "", "Park Evleri", "Vadi Konutlari", ""];
  const description =
    "Toplu tasimaya yuruyus mesafesinde, gunes alan, genis balkonlu ve ferah bir daire. Mutfak ve banyo " +
    "yenilendi, tum odalar parke. Site icinde otopark, cocuk parki ve 7/24 guvenlik bulunuyor. Okullara " +
    "ve alisveris merkezine yakin, aileler icin uygun, hemen tasinmaya hazir.";

  /** Bytes 0xFF 0xD8 (start of image) and a comment segment that makes each photo's text unique. */
  function photoHead(recordIndex, photoIndex) {
    // 2 + 4 + 12 bytes: a multiple of three, so the head's base64 joins the tail's without re-encoding.
    const note = `r${String(recordIndex).padStart(7, "0")}p${photoIndex}..`;
    return btoa(String.fromCharCode(0xff, 0xd8, 0xff, 0xfe, 0x00, 2 + note.length) + note);
  }

  const records = [];
  const start = Date.parse("2026-03-01T09:00:00.000Z");
  for (let index = 0; index < count; index += 1) {
    const district = districts[index % districts.length];
    const status = index % 3 === 2 ? "Kiralik" : "Satilik";
    const rooms = `${1 + (index % 4)}+1`;
    const time = new Date(start - index * 3_600_000).toISOString();
    const images = [];
    for (let photo = 0; photo < 4; photo += 1) {
      const tail = photoTails[(index * 4 + photo) % photoTails.length];
      images.push(`data:image/jpeg;base64,${photoHead(index, photo)}${tail}`);
    }
    records.push({
      id: `bench-${String(index).padStart(6, "0")}`,
      listingNo: `VT-${10000 + index}`,
      propertyAuthorizationNo: index % 3 === 0 ? `YT-${4000 + index}` : "",
      eidsNo: index % 2 === 0 ? String(2_100_000 + index) : "",
      title: `${status} ${rooms} ${features[index % features.length]} daire, ${district}`,
      price: `${(2_500_000 + index * 12_500).toLocaleString("tr-TR")} TL`,
      city: "Istanbul",
      district,
      status,
      squareMeters: String(70 + (index % 90)),
      rooms,
      bathrooms: String(1 + (index % 2)),
      floor: String(index % 12),
      parking: index % 2 === 0 ? "Var" : "Yok",
      elevator: index % 3 === 0 ? "Yok" : "Var",
      heating: heating[index % heating.length],
      siteName: sites[index % sites.length],
      deedStatus: index % 4 === 0 ? "Kat mulkiyeti" : "",
      ownerName: people[index % people.length],
      ownerPhone: `0532 ${String(1000000 + index * 7).slice(0, 3)} ${String(index % 10000).padStart(4, "0")}`,
      ownerEmail: `malik${index}@example.com`,
      ownerNote: "",
      customerName: index % 5 === 0 ? people[(index + 2) % people.length] : "",
      customerPhone: "",
      customerEmail: "",
      customerNote: "",
      description,
      images,
      createdAt: time,
      updatedAt: time,
    });
  }

  for (const [key, value] of Object.entries(session)) localStorage.setItem(key, value);

  const recordsKey = "vitrova-records";
  let written = null;
  const storage = Storage.prototype;
  const { getItem, setItem, removeItem } = storage;
  const isRecordList = (target, key) => target === window.localStorage && key === recordsKey;
  // The text is built on each read, so the page holds the photos once (in the application's state).
  storage.getItem = function (key) {
    if (!isRecordList(this, key)) return getItem.call(this, key);
    return written ?? JSON.stringify(records);
  };
  storage.setItem = function (key, value) {
    if (!isRecordList(this, key)) return setItem.call(this, key, value);
    written = String(value);
  };
  storage.removeItem = function (key) {
    if (!isRecordList(this, key)) return removeItem.call(this, key);
    written = "[]";
  };

  const searched = [
    "title",
    "listingNo",
    "propertyAuthorizationNo",
    "eidsNo",
    "city",
    "district",
  ].concat(["status", "ownerName", "ownerPhone", "customerName", "siteName", "heating"]);
  window.__benchRecords = {
    /** How many records a search text finds, worked out here independently of the application. */
    matching(text) {
      const query = text.trim().toLocaleLowerCase("tr-TR");
      return records.filter((record) =>
        searched
          .map((field) => record[field])
          .join(" ")
          .toLocaleLowerCase("tr-TR")
          .includes(query),
      ).length;
    },
  };
}

/**
 * Arranges for every page of `context` to start with `count` records whose photos are built from the
 * base64 JPEGs `photos`, and with the signed-in session `session` (web-storage entries).
 */
export async function seedRecords(context, { count, photos, session }) {
  // Each photo's text is its unique head followed by the tail of one of the pictures after its first
  // two bytes (the start-of-image marker, which the head repeats).
  const photoTails = photos.map((photo) =>
    Buffer.from(photo, "base64").subarray(2).toString("base64"),
  );
  await context.addInitScript(seedPage, { count, photoTails, session });
}
