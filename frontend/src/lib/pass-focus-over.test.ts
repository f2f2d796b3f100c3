import { afterEach, describe, expect, it } from "vitest";

import { passFocusOver } from "./pass-focus-over";

function page(html: string): HTMLElement {
  document.body.innerHTML = html;
  return document.getElementById("region")!;
}

const byId = (id: string) => document.getElementById(id)!;

describe("passFocusOver", () => {
  afterEach(() => {
    document.body.innerHTML = "";
  });

  const layout = `
    <button id="first">x</button>
    <button id="before">x</button>
    <main id="region"><input id="inside" /><button id="inside-too">x</button></main>
    <button id="after-disabled" disabled>x</button>
    <span tabindex="-1" id="after-unreachable">x</span>
    <input id="after" />
    <button id="last">x</button>`;

  it.each([
    { way: "forwards, from before the region", from: "before", lands: "after" },
    { way: "backwards, from after it", from: "after", lands: "before" },
    { way: "from a control inside it", from: "inside-too", lands: "after" },
    { way: "from nowhere", from: null, lands: "after" },
  ])("passes the focus on $way", ({ from, lands }) => {
    const region = page(layout);
    byId("inside").focus();
    passFocusOver(region, from === null ? null : byId(from));
    expect(document.activeElement).toBe(byId(lands));
  });

  it("drops the focus where no control lies that way", () => {
    const region = page(
      `<main id="region"><input id="inside" /></main><button disabled>x</button>`,
    );
    byId("inside").focus();
    passFocusOver(region, null);
    expect(document.activeElement).toBe(document.body);
  });
});
