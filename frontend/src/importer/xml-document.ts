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
