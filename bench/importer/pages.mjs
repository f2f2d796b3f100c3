// Listing pages for the importer bench: an ordinary listing page of a given size, and pages that are
// hostile to the parser's text scans, each built up to about the same size.

const head = `<!doctype html>
<html><head><title>Doruvan Emlak</title>
<meta property="og:title" content="Satılık 3+1 Daire 145 m2 Zemin Kat">
<script>var sayfa = { ilan: "DRV-1042" };</script>
<style>.ilan-kart { float: left; }</style></head>
<body>
<h1>Satılık 3+1 Daire 145 m2 Zemin Kat</h1>
<img data-src="/foto/1.jpg" src="/img/yukleniyor.gif" alt="salon">
<img src="/foto/2.webp?w=800" class="galeri">
<ul>
<li>İlan No: DRV-1042</li>
PRICE<li>Tapu Durumu: Kat Mülkiyetli</li>
<li>İlan Durumu: Satılık</li>
<li>Brüt Alan: 150 m²</li>
<li>Banyo Sayısı: 2</li>
</ul>
<div class="detayaciklama" itemprop="description">
<p>Açıklama</p><p>Denize y&uuml;r&uuml;me mesafesinde, g&uuml;ney cepheli.</p><p>Doğalgaz &amp; asansör.</p>
</div>
`;
const tail = "</body></html>";
const priceLine = "<li>İlan Fiyatı: 4.250.000 TL</li>\n";

function listingHead({ price = true } = {}) {
  return head.replace("PRICE", price ? priceLine : "");
}

/** The similar listings a listing page shows below its own, one card each (no photographs of its own). */
function card(index) {
  const no = 10000 + index;
  return (
    `<div class="ilan-kart"><a href="/ilan/satilik-daire/konut-${no}">` +
    `<span class="foto" style="background-image: url(/foto/k${no}.jpg)"></span><h3>Satılık 2+1 Daire ${90 + (index % 60)} m&sup2;</h3>` +
    `<p>${1 + (index % 9)}.${String(index % 1000).padStart(3, "0")}.000 TL</p>` +
    `<p>Muratpaşa / Antalya</p><p>Yayın tarihi: 1${index % 10}.03.2026</p></a></div>\n`
  );
}

function repeatTo(size, start, piece) {
  const parts = [start];
  let length = start.length;
  for (let index = 0; length < size; index += 1) {
    const next = piece(index);
    parts.push(next);
    length += next.length;
  }
  return parts.join("");
}

/** An ordinary listing page of about `size` characters: its fields, then similar listings. */
export function ordinaryPage(size) {
  return repeatTo(size - tail.length, listingHead(), card) + tail;
}

/** The hostile pages, each `size` characters or a little more. */
export const hostilePages = {
  // An unclosed "<div" over and over after the end of the document.
  unclosedTags: (size) => repeatTo(size, ordinaryPage(4000), () => "<div"),
  // A table of figures only, on a page without a price label: one long run for the price search.
  figureTable: (size) =>
    repeatTo(
      size - tail.length,
      `${listingHead({ price: false })}<table>`,
      (row) =>
        `<tr><td>${row}</td><td>1.${String(row % 1000).padStart(3, "0")}</td><td>145</td></tr>`,
    ) + `</table>${tail}`,
  // Script openings that are never closed.
  unclosedScripts: (size) => repeatTo(size, ordinaryPage(4000), () => "<script>x "),
  // A title of digits only, as long as the page.
  digitTitle: (size) =>
    listingHead().replace("Satılık 3+1 Daire 145 m2 Zemin Kat", "1".repeat(size)) + tail,
  // A labelled field followed by nothing but line feeds, written as references, to the end.
  lineFeedsAfterLabel: (size) => repeatTo(size, `${ordinaryPage(4000)}EIDS No`, () => "&#10;"),
  // Textarea end tags after the last ">" with references among them.
  textareaEnds: (size) => repeatTo(size, ordinaryPage(4000), () => "&amp;</textarea"),
};

function sitemapEntry(index) {
  return (
    `<url><loc>https://www.doruvan-emlak.example/ilan/satilik-daire/konut-${10000 + index}</loc>` +
    `<image:image><image:title>Satılık 2+1 Daire ${index}</image:title></image:image>`
  );
}

function sitemap(count, nested) {
  const entries = Array.from({ length: count }, (_, index) =>
    nested ? sitemapEntry(index) : `${sitemapEntry(index)}</url>`,
  );
  return (
    '<?xml version="1.0" encoding="UTF-8"?>\n' +
    '<urlset xmlns="http://www.sitemaps.org/schemas/sitemap/0.9" ' +
    'xmlns:image="http://www.google.com/schemas/sitemap-image/1.1">' +
    `${entries.join("")}${nested ? "</url>".repeat(count) : ""}</urlset>`
  );
}

/** A sitemap of `count` listings, one url element after the other. */
export const flatSitemap = (count) => sitemap(count, false);

/** The same listings with each url element inside the one before: just as long. */
export const nestedSitemap = (count) => sitemap(count, true);

/** A JSON list of listings of about `size` characters, each object with its dozen members. */
export function ordinaryJson(size) {
  const listing = (index) =>
    JSON.stringify({
      ilan_no: `DRV-${index}`,
      baslik: "Satılık 3+1 Daire",
      fiyat: "4.250.000 TL",
      sehir: "Antalya",
      ilce: "Muratpaşa",
      brut_m2: "150",
      oda: "3+1",
      banyo: "2",
      kat: "2",
      tapu: "Kat Mülkiyetli",
      aciklama: "Denize yürüme mesafesinde, güney cepheli, doğalgazlı ve asansörlü bir daire.",
    });
  return `[${repeatTo(size - 2, listing(0), (index) => `,${listing(index + 1)}`)}]`;
}

/** One listing object of about `size` characters whose members are mostly other data. */
export function wideJson(size) {
  const start = '{"ilan_no":"DRV-1","baslik":"Satılık 3+1 Daire","fiyat":"4.250.000 TL"';
  return `${repeatTo(size - 1, start, (index) => `,"veri_${index}":${index}`)}}`;
}

const makers = {
  ordinaryPage,
  ordinaryJson,
  wideJson,
  flatSitemap,
  nestedSitemap,
  ...hostilePages,
};

/** The text of the named maker (ordinaryPage, a hostile page's name, ...) for the size. */
export function pageText(name, size) {
  const make = makers[name];
  if (!make) throw new Error(`no page named ${name}`);
  return make(size);
}
