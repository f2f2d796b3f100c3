import { describe, expect, it, vi } from "vitest";

import { ImportFailure } from "./import-failure";
import { parseJsonInSteps } from "./json-in-steps";

// Steps of a few characters, so that every text below is parsed as several groups of members.
const step = 6;

/** What one JSON.parse makes of the text, its member order and prototype included. */
function shape(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(shape);
  if (value === null || typeof value !== "object") return value;
  return {
    prototype: Object.getPrototypeOf(value) === Object.prototype,
    members: Object.entries(value).map(([name, member]) => [name, shape(member)]),
  };
}

describe("parseJsonInSteps", () => {
  it.each<[string, string]>([
    [
      "a name repeated in a later group: the last value, the first place",
      '{"a":1,"b":2,"c":3,"a":4}',
    ],
    ["integer names before the others", '{"b":1,"2":{"x":2},"1":3,"a":4}'],
    [
      "commas, brackets and escaped quotes inside strings",
      '{"a":"x,}\\"{","b\\\\":[1,{"c":",]"}],"d":"\\\\","e\\"":"}"}',
    ],
    ["a member named __proto__ stays a member", '{"__proto__":{"x":1},"y":2,"__proto__":3}'],
    [
      "white space everywhere, after the end too",
      '{ "a" : [ 1 , 2 ] ,\n "b" : { "c" : null } }  \r\n',
    ],
    ["only white space inside", "{                }\n"],
    ["one member longer than a step", '{"a":"' + "x".repeat(40) + '","b":[[],{}]}'],
  ])("%s", async (_why, text) => {
    const expected = shape(JSON.parse(text));
    const parse = vi.spyOn(JSON, "parse");
    expect(shape(await parseJsonInSteps(text, step))).toEqual(expected);
    // Found in groups, not by the whole text's parse that stands in for a text the scan misreads.
    expect(parse.mock.calls.filter(([whole]) => whole === text)).toEqual([]);
  });

  it("parses a list whole", async () => {
    const text = '[{"a":1},{"b":2},{"c":3}]';
    expect(await parseJsonInSteps(text, step)).toEqual(JSON.parse(text));
  });

  it.each<[string, string]>([
    ["a comma before the end", '{"a":1,"b":2,"c":3,}'],
    ["an empty member", '{"a":1,,"b":2,"c":3}'],
    ["no end", '{"a":1,"b":2,"c":3'],
    ["text after the end", '{"a":1,"b":2} {"c":3}'],
    ["brackets that do not pair", '{"a":[1},"b":2],"c":3}'],
    ["a string that never ends", '{"a":1,"b":"xxxxxxxxxxxx'],
    ["a group that parses alone, but not in its place", '{"a":1,"b":2}{"c":3,"d":4}'],
  ])("fails as JSON.parse does on %s", async (_why, text) => {
    const expected = (() => {
      try {
        JSON.parse(text);
      } catch (error) {
        return (error as Error).message;
      }
      throw new Error("the text parses");
    })();
    const failure = await parseJsonInSteps(text, step).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ImportFailure);
    expect((failure as ImportFailure).message).toBe(expected);
  });
});
