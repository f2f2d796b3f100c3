// HTML texts whose document the importer writes in pieces, for each engine's end-to-end suite, and
// the page-side comparison with the document DOMParser builds from the whole text.

export const documents = [
  ["no doctype: quirks, a table inside a paragraph", "<p>a<table><tr><td>1</table>b"],
  ["a doctype: no quirks", "<!DOCTYPE html><p>a<table><tr><td>1</table>b"],
  ["no doctype, a class in capitals", '<div class="DetayAciklama" itemprop="description">x</div>'],
  [
    "a legacy doctype",
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN"><p class=A>x',
  ],
  ["a comment before the doctype", "<!-- x -->\n<!doctype html><p class=A>x"],
  ["misnested formatting", "<b>1<i>2</b>3</i><a href=x>4<a href=y>5</a><p><b><b><b><b>6</p>7"],
  ["table foster parenting", "<table>x<tr>y<td>z</td>w</tr>v</table><table><caption>c<td>d"],
  ["raw text and RCDATA", "<script>if (a</script>b) '</scr'+'ipt>'</script><style>p{}</style>"],
  ["title and textarea", "<title>A &amp; B &notin; C</title><textarea>\r\n x</textarea >"],
  [
    "references",
    "&amp &ampx; &#x1F600; &#128; &#0; &#xD800; &notit; &CounterClockwiseContourIntegral;",
  ],
  ["line breaks", "a\r\nb\rc\r\r\nd\n\re"],
  ["astral characters", "<p title='😀'>😀𝕏</p>😀"],
  ["comments and bogus comments", "<!-- a -- b --!><!--><!---><? x ?></x y><!a>c<!--"],
  ["foreign content", "<svg><title>t</title><![CDATA[a<b]]><foreignObject><p>x</svg><math><mi>y"],
  ["templates", "<template><td>a</td></template><template shadowrootmode=open><b>s</b></template>"],
  ["noscript and plaintext", "<noscript><p>n</p></noscript><plaintext><b>rest &amp; all"],
  [
    "a listing page",
    '<html><head><meta property="og:title" content="Satılık 3+1"><title> Doruvan </title></head>' +
      '<body><h1>Satılık</h1><img data-src="/foto/1.jpg" alt="salon"><div class="detayaciklama" ' +
      'itemprop="description"><p>Açıklama</p><p>Denize y&uuml;r&uuml;me</p></div></body></html>',
  ],
  ["unclosed at the end", "<div><span title='a"],
  ["tags that never end after the last >", "<p>Fiyat</p> 4.250.000 TL &amp</textarea&amp;<div<div"],
];

/**
 * Page side, self-contained: the cases whose document, written in pieces of several lengths by
 * `window.__html.parseHtmlDocument`, differs from DOMParser's, or whose mode is not the one the text
 * asks for (no quirks only with the plain doctype). WebKit's DOMParser gives no quirks to simple
 * markup without a doctype, so its mode is not the measure.
 */
export async function documentDifferences(cases) {
  const describe = (doc) =>
    JSON.stringify([doc.doctype?.name ?? null, doc.title, doc.documentElement.outerHTML]);
  const found = [];
  for (const [name, text] of cases) {
    const whole = describe(new DOMParser().parseFromString(text, "text/html"));
    const mode = /<!doctype html>/i.test(text) ? "CSS1Compat" : "BackCompat";
    for (const pieceLength of [1, 2, 3, 5, 17, 64, 1000]) {
      const doc = await window.__html.parseHtmlDocument(text, pieceLength);
      const inPieces = describe(doc);
      if (inPieces !== whole) found.push(`${name} in pieces of ${pieceLength}: ${inPieces}`);
      if (doc.compatMode !== mode)
        found.push(`${name} in pieces of ${pieceLength}: ${doc.compatMode}`);
    }
  }
  return found;
}
