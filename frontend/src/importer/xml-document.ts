import { escapePattern } from "./import-text";

/** Where the web views put the error element of a text that is not well-formed (Gecko/jsdom, WebKit/Blink). */
const parserErrorNamespaces = [
  "http://www.mozilla.org/newlayout/xml/parsererror.xml",
  "http://www.w3.org/1999/xhtml",
];

/**
 * The text parsed as an inert XML document with namespaces, or null when it is not well-formed: the web
 * view keeps what it read before the error, which this importer does not trust.
 */
export function parseXmlDocument(text: string): XMLDocument | null {
  const doc = new DOMParser().parseFromString(text, "application/xml");
  const failed = parserErrorNamespaces.some(
    (namespace) => doc.getElementsByTagNameNS(namespace, "parsererror").length > 0,
  );
  return failed ? null : doc;
}

/** Every element whose local name is the name (any namespace or none), in document order. */
export function elementsNamed(root: Document | Element, localName: string): Element[] {
  return Array.from(root.getElementsByTagNameNS("*", localName));
}

/** The element's text content, trimmed. */
export function trimmedText(element: Element): string {
  return (element.textContent ?? "").trim();
}

/**
 * The text content of a document's elements, each a slice of the document's text gathered in one
 * walk: reading every element's text content on its own took time quadratic in the nesting depth,
 * since an element's text is read again for each element around it.
 */
export class ElementTexts {
  private readonly text: string;
  private readonly spans = new Map<Element, { start: number; end: number }>();

  constructor(doc: Document) {
    const parts: string[] = [];
    let length = 0;
    const open: Array<{ element: Element; start: number }> = [];
    const close = () => {
      const last = open.pop();
      if (last) this.spans.set(last.element, { start: last.start, end: length });
    };
    // Text content counts text and CDATA sections, not comments or processing instructions.
    const shown = NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT | NodeFilter.SHOW_CDATA_SECTION;
    const walker = doc.createTreeWalker(doc, shown);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      while (open.length > 0 && open[open.length - 1]?.element !== node.parentNode) close();
      if (node instanceof Element) open.push({ element: node, start: length });
      else {
        const data = (node as CharacterData).data;
        parts.push(data);
        length += data.length;
      }
    }
    while (open.length > 0) close();
    this.text = parts.join("");
  }

  /** The element's text content, trimmed (empty for an element of another document). */
  trimmed(element: Element): string {
    const span = this.spans.get(element);
    return span ? this.text.slice(span.start, span.end).trim() : "";
  }

  /**
   * The first of the elements whose text content holds one of the words (case-insensitive; no word
   * the beginning of another), or undefined. Every place a word occurs is found once in the whole
   * text; an element holds one when one of those lies wholly inside its span.
   */
  firstHoldingWord(elements: readonly Element[], words: readonly string[]): Element | undefined {
    const search = new RegExp(words.map(escapePattern).join("|"), "gi");
    const starts: number[] = [];
    const ends: number[] = [];
    for (let found = search.exec(this.text); found; found = search.exec(this.text)) {
      starts.push(found.index);
      ends.push(found.index + found[0].length);
      search.lastIndex = found.index + 1;
    }
    // The earliest end of any occurrence starting at or after each occurrence.
    for (let index = ends.length - 2; index >= 0; index -= 1)
      ends[index] = Math.min(ends[index] ?? 0, ends[index + 1] ?? 0);
    return elements.find((element) => {
      const span = this.spans.get(element);
      if (!span) return false;
      const first = firstAtOrAfter(starts, span.start);
      return first < starts.length && (ends[first] ?? Infinity) <= span.end;
    });
  }
}

/** The index of the first value at or after the position in the ascending values (length if none). */
function firstAtOrAfter(values: readonly number[], position: number): number {
  let low = 0;
  let high = values.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if ((values[middle] ?? 0) < position) low = middle + 1;
    else high = middle;
  }
  return low;
}
