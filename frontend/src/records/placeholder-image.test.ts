import { describe, expect, it } from "vitest";

import { makeRecord } from "../testing/record-fixtures";
import { escapeHtml } from "../lib/escape-html";
import { imagesOrPlaceholder, placeholderImage } from "./placeholder-image";

const prefix = "data:image/svg+xml;charset=UTF-8,";

function svgOf(url: string): Document {
  expect(url.startsWith(prefix)).toBe(true);
  const text = decodeURIComponent(url.slice(prefix.length));
  return new DOMParser().parseFromString(text, "image/svg+xml");
}

describe("placeholderImage", () => {
  it("draws the gradient card with the three texts", () => {
    const svg = svgOf(placeholderImage("Deniz manzarali", "#dcc7b2")).documentElement;
    expect(svg.getAttribute("viewBox")).toBe("0 0 1200 800");
    expect(svg.hasAttribute("width") || svg.hasAttribute("height")).toBe(false);

    const gradient = svg.querySelector("linearGradient#g");
    expect(gradient?.getAttribute("x2")).toBe("1");
    const stops = [...svg.querySelectorAll("stop")].map((stop) => [
      stop.getAttribute("offset"),
      stop.getAttribute("stop-color"),
    ]);
    expect(stops).toEqual([
      ["0%", "#f5ede3"],
      ["100%", "#dcc7b2"],
    ]);

    const rects = [...svg.querySelectorAll("rect")].map((rect) =>
      ["x", "y", "width", "height", "rx", "fill", "opacity"].map((name) => rect.getAttribute(name)),
    );
    expect(rects).toEqual([
      ["0", "0", "1200", "800", "40", "url(#g)", null],
      ["90", "110", "1020", "580", "28", "#ffffff", "0.18"],
    ]);

    const texts = [...svg.querySelectorAll("text")].map((text) => [
      text.getAttribute("x"),
      text.getAttribute("y"),
      text.getAttribute("font-size"),
      text.getAttribute("font-weight"),
      text.getAttribute("font-family"),
      text.getAttribute("fill"),
      text.textContent,
    ]);
    const family = "Segoe UI, Arial, sans-serif";
    expect(texts).toEqual([
      ["100", "170", "42", null, family, "#183153", "Vitrova"],
      ["100", "245", "88", "700", family, "#183153", "Deniz manzarali"],
      ["100", "318", "32", null, family, "#183153", "Galeri onizleme gorseli"],
    ]);
  });

  it("escapes the title, so markup in it stays text", () => {
    const title = `<script>"Ev" & 'bahce'</script>`;
    const document = svgOf(placeholderImage(title, "#dcc7b2"));
    expect(document.querySelector("parsererror")).toBeNull();
    expect(document.querySelector("script")).toBeNull();
    expect(document.querySelectorAll("text")[1]?.textContent).toBe(title);
  });

  it("percent-encodes everything but letters, digits and - _ . ! ~ * ' ( )", () => {
    const body = placeholderImage("Çatı katı", "#dcc7b2").slice(prefix.length);
    expect(body).toMatch(/^[A-Za-z0-9\-_.!~*'()%]+$/);
    expect(body).toContain("%C3%87at%C4%B1");
  });

  it("draws a title with a lone surrogate, as stored text may hold one, with U+FFFD in its place", () => {
    const document = svgOf(placeholderImage("Ev \uD83D sonu", "#dcc7b2"));
    expect(document.querySelectorAll("text")[1]?.textContent).toBe("Ev \uFFFD sonu");
  });
});

describe("imagesOrPlaceholder", () => {
  it("gives the record's photos, or one fresh placeholder made from its title", () => {
    expect(imagesOrPlaceholder(makeRecord({ images: ["a", "b"] }))).toEqual(["a", "b"]);
    const record = makeRecord({ title: "Villa", images: [] });
    expect(imagesOrPlaceholder(record)).toEqual([placeholderImage("Villa", "#dcc7b2")]);
    expect(record.images).toEqual([]);
  });
});

describe("escapeHtml", () => {
  it("escapes & first, so no entity is escaped twice", () => {
    expect(escapeHtml(`a & <b> "c" 'd' &amp;`)).toBe(
      "a &amp; &lt;b&gt; &quot;c&quot; &#39;d&#39; &amp;amp;",
    );
  });
});
