// Which saved copy a start opens. The page's record lives in the web view's local storage and, as
// a copy, with the host (its latest and one previous generation). Each record the page writes
// carries a generation counter as its last field; a start opens the sound copy of the highest
// generation. Pure: texts in, an order out.

export const GENERATION_FIELD = 'savedGeneration';

// The generation a stored text carries, 0 when it carries none (a record of an earlier release, or
// one written by hand). The page writes the field last, so only the text's end is looked at: the
// choice is made without parsing every copy.
const GENERATION_AT_END = new RegExp(`,"${GENERATION_FIELD}":(\\d{1,15})\\}\\s*$`);
export function generationOf(text) {
  if (typeof text !== 'string') return 0;
  const found = GENERATION_AT_END.exec(text.slice(-48));
  return found ? Number(found[1]) : 0;
}

// Whether two stored texts hold the same record but for their generations.
export function sameRecord(a, b) {
  if (typeof a !== 'string' || typeof b !== 'string') return false;
  const body = (text) => {
    const found = GENERATION_AT_END.exec(text.slice(-48));
    return found ? text.slice(0, text.length - found[0].length) : text;
  };
  return body(a) === body(b);
}

// The record with its generation as the last field.
export function withGeneration(record, generation) {
  return { ...record, [GENERATION_FIELD]: generation };
}

export const SOURCES = ['local', 'current', 'previous'];

// The copies to try in order, the first sound one wins: {source, generation} for each copy there
// is (`local`: local storage's text or null; `current`, `previous`: the host's {generation} or
// null). A local record without a generation was written by a release that kept no other copy, or
// by one after which an earlier release ran again: it is the user's latest work and goes first.
// Otherwise the highest generation first; on a tie local storage, then the host's latest, then its
// previous one.
export function copiesInOrder({ local = null, current = null, previous = null }) {
  const copies = [];
  if (typeof local === 'string' && local !== '') copies.push({ source: 'local', generation: generationOf(local) });
  for (const [source, info] of [['current', current], ['previous', previous]]) {
    if (info && Number.isSafeInteger(info.generation)) copies.push({ source, generation: info.generation });
  }
  const first = (copy) => (copy.source === 'local' && copy.generation === 0 ? 1 : 0);
  return copies.sort((a, b) => first(b) - first(a) || b.generation - a.generation
    || SOURCES.indexOf(a.source) - SOURCES.indexOf(b.source));
}

// The highest generation of any copy: the next write goes above it.
export function highestGeneration(copies) {
  return copies.reduce((high, copy) => Math.max(high, copy.generation), 0);
}

