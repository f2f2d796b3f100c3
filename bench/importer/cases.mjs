// The importer bench's cases, the same in each engine: a hostile text against an ordinary one of the
// same size, each named by its maker in pages.mjs so that a page can make its own texts.

/** A parse of a text up to this size should hold the script thread no longer than `limitMs` at a time. */
export const largest = 5_000_000;
export const limitMs = 500;
/** Hostile pages against an ordinary one of the same size: a linear scan keeps them within a few times. */
export const target = 3;

// Each case: its figure, the reader (parse or discover), the ordinary and the hostile text's maker.
const pageCases = [
  ['50,000 unclosed "<div" after the document (200 KB)', "unclosedTags", 200_000],
  ["a table of 2,400 rows of figures, no price label (110 KB)", "figureTable", 108_000],
  ['unclosed "<div" after the document (5 MB)', "unclosedTags", largest],
  ["a table of figures, no price label (5 MB)", "figureTable", largest],
  ['unclosed "<script" openings (5 MB)', "unclosedScripts", largest],
  ["a title of digits only (5 MB)", "digitTitle", largest],
  ["a label followed only by line feeds (5 MB)", "lineFeedsAfterLabel", largest],
  ["textarea end tags with references after the last tag (5 MB)", "textareaEnds", largest],
].map(([label, hostile, size]) => ({
  label,
  read: "parse",
  ordinary: "ordinaryPage",
  hostile,
  size,
}));

export const cases = [
  ...pageCases,
  {
    label: "one JSON listing object of 500,000 members (5 MB)",
    read: "parse",
    ordinary: "ordinaryJson",
    hostile: "wideJson",
    size: largest,
    against: "a JSON list of listings",
  },
  {
    label: "link discovery in a sitemap of 2,000 nested url elements",
    read: "discover",
    ordinary: "flatSitemap",
    hostile: "nestedSitemap",
    size: 2000,
    against: "the same sitemap unnested",
  },
].map((entry) => ({ against: "an ordinary page", ...entry }));

/** The cases whose label holds BENCH_ONLY (all without it). */
export function chosenCases(only = process.env.BENCH_ONLY ?? "") {
  return cases.filter(({ label }) => label.includes(only));
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

/**
 * `runs` reads of each text after one warm-up, taking turns so that a change in the machine's load
 * reaches both alike; each read gives { ms, longest, outcome }. The times and holds of each, and the
 * hostile text's last outcome.
 */
export async function alternateRuns(runs, readOrdinary, readHostile) {
  const times = { ordinary: [], hostile: [], ordinaryHold: [], hostileHold: [] };
  let outcome = "";
  for (let run = 0; run <= runs; run += 1) {
    const ordinary = await readOrdinary();
    const hostile = await readHostile();
    outcome = hostile.outcome;
    if (run === 0) continue;
    times.ordinary.push(ordinary.ms);
    times.hostile.push(hostile.ms);
    times.ordinaryHold.push(ordinary.longest);
    times.hostileHold.push(hostile.longest);
  }
  return { times, outcome };
}
