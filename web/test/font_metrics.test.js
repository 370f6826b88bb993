// The text placement's font metrics against the shipped font files, and the placement rule against
// the reference engine's 'middle' baseline (figures read from Chromium's measureText).
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { planFonts } from '../fonts.mjs';
import { typoMetrics } from '../font_tables.mjs';
import { TYPO_METRICS } from '../src/render/font_metrics.js';
import { LAYOUT_LIMIT, laidOutText, layoutText, middleToBaseline, primaryFamily } from '../src/render/text.js';

test('every face file of every family has the typographic metrics of the table', () => {
  const seen = new Set();
  for (const rule of planFonts()) {
    seen.add(rule.family);
    assert.deepEqual(typoMetrics(rule.source), TYPO_METRICS[rule.family], `${rule.family}: ${rule.file}`);
  }
  assert.deepEqual([...seen].sort(), Object.keys(TYPO_METRICS).sort());
});

test('the alphabetic baseline lies where the reference engine puts it for a middle baseline', () => {
  // [fontFamily, fontSize, distance below the centre]: alphabeticBaseline of measureText in
  // Chromium with textBaseline 'middle', negated.
  const cases = [
    ["'Oswald', sans-serif", 100, 30.5], ["'Oswald', sans-serif", 65, 19.828125],
    ["'Oswald', sans-serif", 17, 5.1875], ["'Montserrat', sans-serif", 100, 29.40625],
    ["'Montserrat', sans-serif", 17, 5], ["'Noto Sans JP', sans-serif", 33, 12.546875],
    ["'M PLUS 1p', sans-serif", 65, 23.40625], ["'Playfair Display', serif", 100, 31.171875],
    ["'Playfair Display', serif", 33, 10.28125], ["'Shippori Mincho', serif", 100, 38],
    ["'Noto Serif JP', serif", 65, 24.703125],
  ];
  for (const [family, size, shift] of cases) assert.equal(middleToBaseline(family, size), shift, `${size}px ${family}`);
  for (const unknown of ['serif', 'Comic Sans', '__proto__', 'toString', undefined]) {
    assert.equal(middleToBaseline(unknown, 20), null, String(unknown));
  }
  assert.equal(primaryFamily('"Noto Serif JP", serif'), 'Noto Serif JP');
});

test('line slots carry their baselines; the centre and the bounds stay where they were', () => {
  const layout = layoutText({ text: 'a\nb', fontFamily: "'Oswald', sans-serif", fontSize: 100, posX: 0, posY: 0 }, 1200, 630);
  assert.deepEqual(layout.lines.map((l) => [l.y, l.baseline]), [[250, 280.5], [380, 410.5]]);
  const other = layoutText({ text: 'a', fontFamily: 'serif', fontSize: 100, posX: 0, posY: 0 }, 1200, 630);
  assert.deepEqual(other.lines, [{ text: 'a', y: 315, baseline: null }]);
});

test('a text longer than the layout limit is laid out up to the limit, on whole characters', () => {
  const long = 'x\n'.repeat(LAYOUT_LIMIT);
  assert.equal(laidOutText({ text: long }).length, LAYOUT_LIMIT);
  assert.equal(layoutText({ text: long, fontSize: 10, posX: 0, posY: 0 }, 100, 100).lines.length, LAYOUT_LIMIT / 2 + 1);
  const pairs = 'a' + '日本😀'.repeat(LAYOUT_LIMIT);
  const cut = laidOutText({ text: pairs });
  assert.ok(cut.length <= LAYOUT_LIMIT && cut.length >= LAYOUT_LIMIT - 1);
  assert.ok(pairs.startsWith(cut) && !/[\ud800-\udbff]$/.test(cut), 'ends on a whole character');
  assert.equal(laidOutText({ text: 'short' }), 'short');
});
